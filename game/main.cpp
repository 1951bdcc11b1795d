/*
 * Starts the forms layer, which obtains Form1 through the callback.
 */
#include "game/Form1.h"

int main(int argc, char** argv)
{
    return forms::Run(argc, argv, [] () -> forms::Form& { return forms::Ref<Form1>(); });
}
