// fontconfig keeps its configuration and caches for the life of the process (nobody calls FcFini);
// the leak checker of sanitizer builds should not count them. The system libraries have no frame
// pointers, so finding fontconfig on the allocation's stack needs the slow unwinder.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
