/*
 * Follows a chosen object through its announcements, so that its current name is at hand and a
 * callback hears of a new name or of its going.
 */
#include "platform/model/choice.h"

#include <utility>

#include "platform/model/data_object.h"

namespace ryn {

Choice::Choice(DataObject* object, const IString& otherwise, Renamed renamed,
               std::function<void()> gone)
    : name_(object ? object->referredAs() : otherwise) {
  if (!object) return;
  object_ = object->whileAlive();
  renames_ = object->onChange(
      [this, object, renamed = std::move(renamed), gone = std::move(gone)](const DataObject*) {
        if (object->isGone()) {
          if (gone && !std::exchange(hasGone_, true)) gone();
          return;
        }
        const IString now = object->referredAs();
        // `name_` is already new when the callback runs, so an announcement nested in it finds no
        // difference.
        if (now != name_) renamed(std::exchange(name_, now), now);
      });
}

DataObject* Choice::object() const {
  DataObject* object = object_.lock().get();
  return object && !object->isGone() ? object : nullptr;
}

}  // namespace ryn
