// The leak checker asks the program for its default options at start; the test programs answer
// with the suppressions file of the GL driver's and SDL's own allocations (tests/lsan.supp).
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" TESSALY_LSAN_SUPPRESSIONS;
}
