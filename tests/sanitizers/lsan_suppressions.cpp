// Linked into every program of a sanitizer build that uses the media layer. Qt finds fonts
// through fontconfig, which keeps its configuration until the process ends without freeing it,
// and the window programs connect to the desktop bus through libdbus, which keeps its
// connection data to the end as well; LeakSanitizer would report both as leaks. GLib, under Qt's
// event loop, keeps per-thread data that only its thread-local storage points to, which the
// media tests' leak check does not scan (media_tests_lsan_options.cpp says why). Nothing of ours is
// passed over: only allocations made inside those libraries.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n"
         "leak:libglib-2.0.so\n";
}
