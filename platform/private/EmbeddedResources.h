#ifndef _PRIVATE_EMBEDDED_RESOURCES_H
#define _PRIVATE_EMBEDDED_RESOURCES_H

#include <SupportDefs.h>

namespace BPrivate {

// One resource compiled into the executable (see cmake/EmbedResources.cmake).
struct EmbeddedResource {
	type_code		type;
	int32			id;
	const char*		name;
	const void*		data;
	size_t			size;
};

// Registers the program's resources; the generated data (cmake/EmbedResources.cmake) does it
// before main(), once. The data lives for the whole program.
void SetEmbeddedResources(const EmbeddedResource* table, int32 count);

// The resources of the running program; none for a program built without them.
const void* FindResource(type_code type, const char* name, size_t* size);
const void* FindResource(type_code type, int32 id, size_t* size);
int32 CountResources();
const EmbeddedResource* ResourceAt(int32 index);

}	// namespace BPrivate

#endif	// _PRIVATE_EMBEDDED_RESOURCES_H
