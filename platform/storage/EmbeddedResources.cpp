/*
 * Looks up resources built into the program in a table of constant data. The lookups take their
 * limit from CountResources, which gives 0 when the table or its count is not linked in, so the
 * table is then never read. Pointers handed out lead into the program's own data and must not be
 * freed.
 */
#include <EmbeddedResources.h>

#include <cstring>

// Defined by the data cmake/EmbedResources.cmake generates. Weak, so that a program
// without embedded resources still links; the addresses are then null.
extern "C" {
extern const BPrivate::EmbeddedResource gTalvaneEmbeddedResources[] __attribute__((weak));
extern const int32 gTalvaneEmbeddedResourceCount __attribute__((weak));
}

namespace BPrivate {

int32
CountResources()
{
	const int32* count = &gTalvaneEmbeddedResourceCount;
	const EmbeddedResource* table = gTalvaneEmbeddedResources;
	if (count == nullptr || table == nullptr)
		return 0;
	return *count;
}


const EmbeddedResource*
ResourceAt(int32 index)
{
	if (index < 0 || index >= CountResources())
		return nullptr;
	return &gTalvaneEmbeddedResources[index];
}


const void*
FindResource(type_code type, const char* name, size_t* size)
{
	if (name == nullptr)
		return nullptr;
	int32 count = CountResources();
	for (int32 i = 0; i < count; i++) {
		const EmbeddedResource& resource = gTalvaneEmbeddedResources[i];
		// The first match wins if entries share type and name. The size is written only on a
		// match.
		if (resource.type == type && std::strcmp(resource.name, name) == 0) {
			if (size != nullptr)
				*size = resource.size;
			return resource.data;
		}
	}
	return nullptr;
}


// Same search by number; an unknown id gives null and leaves size untouched.
const void*
FindResource(type_code type, int32 id, size_t* size)
{
	int32 count = CountResources();
	for (int32 i = 0; i < count; i++) {
		const EmbeddedResource& resource = gTalvaneEmbeddedResources[i];
		if (resource.type == type && resource.id == id) {
			if (size != nullptr)
				*size = resource.size;
			return resource.data;
		}
	}
	return nullptr;
}

}	// namespace BPrivate
