/*
 * Manages the storage of a run stack, while the inline push and pop in the header do the work of a
 * fill.
 */
#include "colouring/FillRangeStack.h"

#include <new>

#include "engine/Log.h"

bool initStack(FillRangeStack& stack, size_t n) {
    freeStack(stack);
    stack.storage.reset(new (std::nothrow) FillRange[n]());
    if (!stack.storage) {
        engine::log(engine::LogPriority::Error, "FillRangeStack", "no memory for %zu runs", n);
        return false;
    }
    stack.count = n;
    return true;
}

// Only top moves, so capacity stays and old runs are simply overwritten by later pushes.
void resetStack(FillRangeStack& stack) { stack.top = stack.base; }

void reportStackFull() { engine::log(engine::LogPriority::Error, "assert", "stack->top != (stack->base + stack->count)"); }

void reportStackEmpty() { engine::log(engine::LogPriority::Error, "assert", "stack->top != stack->base"); }

void freeStack(FillRangeStack& stack) {
    stack.storage.reset();
    stack.base = 0;
    stack.top = 0;
    stack.count = 0;
}
