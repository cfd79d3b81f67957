// Mesa's software GL driver and libdbus keep allocations for the life of the process, from modules
// they unload, so the leak checker cannot tell them apart from ours in this program: it is off here.
// Only read by the address sanitizer's runtime; nothing changes in other builds.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
