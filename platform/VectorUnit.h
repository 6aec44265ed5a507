#pragma once
// The processor's vector unit between wide vector code and scalar floating
// point.

namespace platform {

// Wide vector code elsewhere in the process (the toolkit's picture fills, the
// C library's block fills and copies) may leave the upper halves of the
// vector registers in use. On some processors every scalar floating-point
// instruction then waits on them, several times slower, until they are
// cleared. Clears them where the processor has them; does nothing elsewhere.
void clearUpperVectorHalves();

}  // namespace platform
