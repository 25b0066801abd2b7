// A library that has two of the mixer's functions and lacks the rest, for the test of a library
// that cannot stand in for the mixer. Never called: only looked up.
extern "C" {
__attribute__((visibility("default"))) int Mix_Init(int flags) { return flags; }
__attribute__((visibility("default"))) void Mix_Quit() {}
}
