// Fontconfig leaves a few bytes of its own configuration parsing unreleased for the life of the
// process. Only allocations made while it parses its configuration files (through expat) are
// waived, so leaks of patterns or font sets made by our code still show. The system libraries have
// no frame pointers, so finding expat on the allocation's stack needs the slow unwinder.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libexpat.so\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
