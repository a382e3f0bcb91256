// Read by LeakSanitizer at start-up of every fuzz program: fontconfig keeps its pattern cache for
// the life of the process (Qt fills it the first time text is laid out); that is no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
