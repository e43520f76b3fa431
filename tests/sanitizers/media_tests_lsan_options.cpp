// Linked into the media tests of a sanitizer build. The leak check of this compiler's sanitizer
// runtime crashes at exit, after every test has passed, while reading the dynamic thread-local
// storage of some of these tests on this C library. Thread-local storage is therefore not taken
// as a root here: that can only report more leaks, never hide one.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
