// Sanitizer options of the suite that loads the built module with dlopen (see
// tests/x11/leak_suppressions.cpp for why the module's thread-local storage needs the option).
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
