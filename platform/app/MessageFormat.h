#ifndef _APP_MESSAGE_FORMAT_H
#define _APP_MESSAGE_FORMAT_H

#include <Message.h>

#include <string>

namespace BPrivate {

// Sanity limits for flattened messages (see MessageFlatten.cpp for the format).
const size_t kMaxFieldNameLength = 255;
const size_t kMaxFlattenedSize = 64 * 1024 * 1024;
const int kMaxNestingDepth = 32;
const size_t kHeaderSize = 20;


}	// namespace BPrivate

#endif	// _APP_MESSAGE_FORMAT_H
