/*
 * Holds one modifier word, replaced whole and read without locks.
 */
#include <InterfaceDefs.h>
#include <Modifiers.h>

#include <atomic>

namespace {
std::atomic<uint32> sModifiers{0};
}

uint32
modifiers()
{
	// Relaxed: orders no other data.
	return sModifiers.load(std::memory_order_relaxed);
}

void
BPrivate::SetModifiers(uint32 value)
{
	sModifiers.store(value, std::memory_order_relaxed);
}
