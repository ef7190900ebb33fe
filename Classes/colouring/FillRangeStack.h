#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// One horizontal run of filled points, both ends included.
struct FillRange {
    int32_t startX = 0;
    int32_t endX = 0;
    int32_t y = 0;
};

constexpr FillRange makeFillRange(int32_t startX, int32_t endX, int32_t y) { return {startX, endX, y}; }

// Last in, first out. base and top index the storage: top is one past the last pushed run.
struct FillRangeStack {
    size_t base = 0;
    size_t top = 0;
    std::unique_ptr<FillRange[]> storage;
    size_t count = 0;   // capacity in runs
};

// Room for n zeroed runs; false (and an empty stack of no capacity) when it cannot be had.
bool initStack(FillRangeStack& stack, size_t n);
void resetStack(FillRangeStack& stack);
// True when empty.
inline bool checkStack(const FillRangeStack& stack) { return stack.top == stack.base; }
void freeStack(FillRangeStack& stack);

// Both report their misuse on the assertion log; inline, since a fill calls them once a run.
void reportStackFull();
void reportStackEmpty();

// A full stack refuses the run.
inline bool pushRange(FillRangeStack& stack, const FillRange& range) {
    if (stack.top == stack.base + stack.count) {
        reportStackFull();
        return false;
    }
    stack.storage[stack.top++] = range;
    return true;
}

// An empty stack gives a zero run.
inline FillRange popRange(FillRangeStack& stack) {
    if (stack.top == stack.base) {
        reportStackEmpty();
        return {};
    }
    return stack.storage[--stack.top];
}
