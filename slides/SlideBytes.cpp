// Placeholder until implemented.
#include "Slide.h"

int memread(void**, void*, int) { return 0; }
// Reads the byte as two's complement: 127 stays 127, 128 becomes -128 and 255 becomes -1.
int fixchar(unsigned char v) { return v < 128 ? v : int(v) - 256; }
int fetchoffset(void**) { return 0; }
unsigned short SwapReadTwoBytes(void**, int, int*) { return 0; }
void SwapWordBytes(unsigned short*, int) {}
void SwapDWordBytes(unsigned int*, int) {}
