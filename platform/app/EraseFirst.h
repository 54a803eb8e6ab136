#ifndef _ERASE_FIRST_H
#define _ERASE_FIRST_H

#include <algorithm>
#include <vector>

namespace BPrivate {

// Removes the first element that matches; false when none does. The caller holds the lock
// that guards the list.
template<typename Item, typename Match>
bool
EraseFirst(std::vector<Item>& list, Match match)
{
	auto found = std::find_if(list.begin(), list.end(), match);
	if (found == list.end())
		return false;
	list.erase(found);
	return true;
}

}	// namespace BPrivate

#endif	// _ERASE_FIRST_H
