/*
 * Looks up resources by index, by type and name, or by type and id in one table that is kept by
 * pointer and not copied. Both searches run from the front, so the first of two entries with the
 * same key wins. Until a table is set, lookups find nothing.
 */
#include <EmbeddedResources.h>

#include <algorithm>
#include <cstring>

namespace {

// Set before main() by the program's generated resource data, and never again.
const BPrivate::EmbeddedResource* sTable = nullptr;
int32 sCount = 0;

}	// namespace


namespace BPrivate {

void
SetEmbeddedResources(const EmbeddedResource* table, int32 count)
{
	// A null table or a count of zero or less ends as null and 0 together, so no loop reaches into
	// a null table.
	sTable = count > 0 ? table : nullptr;
	sCount = table != nullptr ? std::max<int32>(count, 0) : 0;
}


int32
CountResources()
{
	return sCount;
}


const EmbeddedResource*
ResourceAt(int32 index)
{
	if (index < 0 || index >= CountResources())
		return nullptr;
	return &sTable[index];
}


const void*
FindResource(type_code type, const char* name, size_t* size)
{
	if (name == nullptr)
		return nullptr;
	int32 count = CountResources();
	for (int32 i = 0; i < count; i++) {
		const EmbeddedResource& resource = sTable[i];
		if (resource.type == type && std::strcmp(resource.name, name) == 0) {
			// Written only on a match; otherwise the caller's size keeps its old value.
			if (size != nullptr)
				*size = resource.size;
			return resource.data;
		}
	}
	return nullptr;
}


const void*
FindResource(type_code type, int32 id, size_t* size)
{
	int32 count = CountResources();
	for (int32 i = 0; i < count; i++) {
		const EmbeddedResource& resource = sTable[i];
		if (resource.type == type && resource.id == id) {
			if (size != nullptr)
				*size = resource.size;
			return resource.data;
		}
	}
	return nullptr;
}

}	// namespace BPrivate
