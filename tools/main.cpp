// Placeholder until the tool is written.
#include "DoZuvoze.h"
int main() { return 0; }
