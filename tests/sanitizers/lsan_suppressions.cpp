// Linked into every program of a sanitizer build that uses the media layer. Qt finds fonts
// through fontconfig, which keeps its configuration until the process ends without freeing it;
// LeakSanitizer would report that as a leak of every program that draws text. Nothing of ours
// is passed over: only allocations made inside fontconfig itself.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
