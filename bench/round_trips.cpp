// Counts a program's round trips to the X server: preloaded, it wraps
// libxcb's calls that wait for a reply. A wait counts only when its request
// went out after the last counted wait began: requests sent together are
// answered together, one round trip for the lot.
//   ROUND_TRIPS=trips.txt LD_PRELOAD=build/release/bench/libround_trips.so program
// writes one line per round trip, the functions that waited (innermost
// first, libxcb's own left out); `wc -l` counts them. Symbols the program
// does not export show as file+offset, for addr2line.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex lock;
std::uint64_t lastSent = 0; // the newest request's number
std::uint64_t covered = 0;  // requests sent before the last counted wait
std::FILE* out = nullptr;

template <typename F>
F Real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void Sent(std::uint64_t request)
{
    const std::lock_guard<std::mutex> hold(lock);
    if (request > lastSent)
        lastSent = request;
}

// A 32-bit request number as the full one: the newest not after lastSent.
std::uint64_t Widened(unsigned int request)
{
    std::uint64_t full = (lastSent & ~0xFFFFFFFFULL) | request;
    if (full > lastSent)
        full -= 0x100000000ULL;
    return full;
}

void Write()
{
    void* frames[16];
    const int n = backtrace(frames, 16);
    Dl_info self {};
    dladdr(reinterpret_cast<void*>(&Write), &self);
    std::string line;
    int kept = 0;
    for (int i = 0; i < n && kept < 6; ++i) {
        Dl_info info {};
        if (!dladdr(frames[i], &info) || !info.dli_fname)
            continue;
        if (info.dli_fbase == self.dli_fbase || std::strstr(info.dli_fname, "libxcb.so"))
            continue;
        if (info.dli_sname) {
            line += info.dli_sname;
        } else {
            const char* file = std::strrchr(info.dli_fname, '/');
            char where[64];
            std::snprintf(where, sizeof where, "+%lx",
                          static_cast<unsigned long>(static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase)));
            line += (file ? file + 1 : info.dli_fname) + std::string(where);
        }
        line += " < ";
        ++kept;
    }
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out); // the program may end with _exit
}

void Waiting(std::uint64_t request)
{
    bool counted = false;
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (request > covered) {
            counted = true;
            covered = lastSent;
        }
        if (counted && !out)
            if (const char* path = std::getenv("ROUND_TRIPS"))
                out = std::fopen(path, "w");
    }
    if (counted && out)
        Write();
}

} // namespace

extern "C" {

std::uint64_t xcb_send_request_with_fds64(xcb_connection_t* c, int flags, struct iovec* vector,
                                          const xcb_protocol_request_t* request, unsigned int fdCount, int* fds)
{
    static auto* real = Real<decltype(&xcb_send_request_with_fds64)>("xcb_send_request_with_fds64");
    const std::uint64_t sent = real(c, flags, vector, request, fdCount, fds);
    Sent(sent);
    return sent;
}

std::uint64_t xcb_send_request64(xcb_connection_t* c, int flags, struct iovec* vector, const xcb_protocol_request_t* request)
{
    return xcb_send_request_with_fds64(c, flags, vector, request, 0, nullptr);
}

unsigned int xcb_send_request_with_fds(xcb_connection_t* c, int flags, struct iovec* vector,
                                       const xcb_protocol_request_t* request, unsigned int fdCount, int* fds)
{
    return static_cast<unsigned int>(xcb_send_request_with_fds64(c, flags, vector, request, fdCount, fds));
}

unsigned int xcb_send_request(xcb_connection_t* c, int flags, struct iovec* vector, const xcb_protocol_request_t* request)
{
    return static_cast<unsigned int>(xcb_send_request_with_fds64(c, flags, vector, request, 0, nullptr));
}

void* xcb_wait_for_reply64(xcb_connection_t* c, std::uint64_t request, xcb_generic_error_t** e)
{
    static auto* real = Real<decltype(&xcb_wait_for_reply64)>("xcb_wait_for_reply64");
    Waiting(request);
    return real(c, request, e);
}

void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e)
{
    static auto* real = Real<decltype(&xcb_wait_for_reply)>("xcb_wait_for_reply");
    Waiting(Widened(request));
    return real(c, request, e);
}

xcb_generic_error_t* xcb_request_check(xcb_connection_t* c, xcb_void_cookie_t cookie)
{
    static auto* real = Real<decltype(&xcb_request_check)>("xcb_request_check");
    Waiting(Widened(cookie.sequence));
    return real(c, cookie);
}

} // extern "C"
