// fontconfig keeps its configuration and caches for the life of the process (nobody calls FcFini);
// the leak checker of sanitizer builds should not count them. The system libraries have no frame
// pointers, so finding fontconfig on the allocation's stack needs the slow unwinder.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// The module that the window tests load with dlopen keeps a thread-local variable, which lives in
// a block of dynamic thread-local storage that glibc allocates with malloc. This sanitizer runtime,
// when it watches __tls_get_addr, takes any such block that starts 16 bytes past a page boundary
// for the layout of old C libraries and reads the block's extent from the 16 bytes before it: the
// allocator's chunk header. The leak checker's tracer then scans from a small number (the header's
// allocation stack id) and crashes at exit ("Tracer caught signal 11: addr=0xb08"), in about one
// process of 128, depending on the heap's layout. Not watching __tls_get_addr loses nothing: the
// checker reaches those blocks through the thread's own table of them.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0:intercept_tls_get_addr=0";
}
