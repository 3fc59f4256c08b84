/*
 * Keeps a combo box in step with the segments of a DBD. It remembers which segment each offered
 * name stood for, so offer has to run before followRename can find anything.
 */
#include "pages/segment_combo.h"

namespace ryn {

std::vector<IString> SegmentCombo::offer(RynuiDBDdata* dbd,
                                         const std::vector<RynuiSEGMdata*>& segments) {
  offered_.clear();
  for (const RynuiSEGMdata* segment : segments) offered_[segment->name] = segment->weak_from_this();

  const auto tell = [this](const DataObject* /*stored*/) {
    if (page_.callerData) dispatch(this, [this] { page_.followData(); });
  };
  // Assigning ends the subscription to the former DBD. Without a DBD the combo listens to none.
  subscription_ = dbd ? dbd->onChange(tell) : nullptr;
  return namesOf(segments);
}

void SegmentCombo::followRename() {
  // The map still has the names as they were offered: if A is chosen and its segment is now called
  // B, the text A leads to the segment, which gives B.
  const auto chosen = offered_.find(text());
  if (chosen == offered_.end()) return;
  const auto segment = std::static_pointer_cast<const RynuiSEGMdata>(chosen->second.lock());
  // A name that is only typed in the segment's notebook may yet be discarded.
  if (!segment || segment->name == text() || segment->name != segment->listedName) return;
  setText(segment->name);
  // The text has to be set first, since this event makes the page read the control.
  page_.sendEvent(queryControlsEvent, id());
}

}  // namespace ryn
