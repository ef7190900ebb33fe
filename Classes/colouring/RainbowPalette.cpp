/*
 * Computes the rainbow table block by block from a small recipe per channel, and answers lookups
 * with a bounds check.
 */
#include "colouring/RainbowPalette.h"

#include <cstdint>

using engine::Color4B;

namespace {

// How one channel of a shade follows from its step i (1 to 100) and c = 2i.
enum class Term : uint8_t { Low, High, CUp, CDown, IUp, CDownFromTop };

struct Block {
    Term r, g, b;
};

// Block k gives entries 100k + 1 to 100k + 100. Block 11 repeats block 9.
constexpr Block kBlocks[RainbowPalette::kBlocks] = {
    {Term::CUp, Term::Low, Term::Low},
    {Term::High, Term::CUp, Term::Low},
    {Term::High, Term::High, Term::CUp},
    {Term::CDown, Term::High, Term::High},
    {Term::Low, Term::CDown, Term::High},
    {Term::Low, Term::Low, Term::CDown},
    {Term::CUp, Term::CUp, Term::Low},
    {Term::High, Term::CDownFromTop, Term::CUp},
    {Term::CDown, Term::IUp, Term::High},
    {Term::Low, Term::CDown, Term::CDown},
    {Term::Low, Term::CUp, Term::CUp},
    {Term::Low, Term::CDown, Term::CDown},
};

// Over steps 1 to 100, CUp runs from 27 to 225, CDown from 223 to 25, IUp from 26 to 125 and
// CDownFromTop from 253 to 55, so no cast to a byte loses anything.
constexpr uint8_t channel(Term term, int i) {
    const int c = 2 * i;
    switch (term) {
    case Term::Low: return 25;
    case Term::High: return 225;
    case Term::CUp: return static_cast<uint8_t>(c + 25);
    case Term::CDown: return static_cast<uint8_t>(225 - c);
    case Term::IUp: return static_cast<uint8_t>(i + 25);
    case Term::CDownFromTop: return static_cast<uint8_t>(255 - c);
    }
    return 0;
}

} // namespace

void RainbowPalette::fill() {
    for (int k = 0; k < kBlocks; ++k) {
        // The leading :: picks the table of recipes, because inside the class kBlocks means the
        // block count.
        const Block& block = ::kBlocks[k];
        for (int i = 1; i <= kShadesPerBlock; ++i)
            colours_[k * kShadesPerBlock + i] = {channel(block.r, i), channel(block.g, i), channel(block.b, i), 255};
    }
}

Color4B RainbowPalette::at(int index) const {
    // Entry 0 and entries 1201 to 1249 pass this check and give the transparent black set by the
    // constructor.
    if (index < 0 || index >= kSize) return {0, 0, 0, 0};
    return colours_[index];
}
