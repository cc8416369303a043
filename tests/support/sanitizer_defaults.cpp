// The sanitizer build's settings, compiled into every test binary so that ctest and scripts/test.sh
// need no environment for them. In the other builds nothing reads these functions.

// fontconfig keeps its parsed configuration and caches for the life of the process (nobody calls
// FcFini), parsed through expat; the leak checker does not count them.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libexpat.so\n";
}

// Each suite's options, from its CMakeLists.txt (bongrove_test_suite's ASAN_OPTIONS):
// - fast_unwind_on_malloc=0: the system libraries have no frame pointers, so finding fontconfig or
//   expat on an allocation's stack needs the slow unwinder.
// - intercept_tls_get_addr=0, for the suites that load the built module with dlopen: the module keeps
//   a thread-local variable, which lives in a block of dynamic thread-local storage that glibc
//   allocates with malloc. This sanitizer runtime, when it watches __tls_get_addr, takes any such
//   block that starts 16 bytes past a page boundary for the layout of old C libraries and reads the
//   block's extent from the 16 bytes before it: the allocator's chunk header. The leak checker's
//   tracer then scans from a small number (the header's allocation stack id) and crashes at exit
//   ("Tracer caught signal 11: addr=0xb08"), in about one process of 128, depending on the heap's
//   layout. Not watching __tls_get_addr loses nothing: the checker reaches those blocks through the
//   thread's own table of them.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return BONGROVE_ASAN_OPTIONS;
}
