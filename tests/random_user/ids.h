/*
 * Gives names to the numbers in the object names of notebooks, pages and controls, so that the
 * simulated user and the checks can tell them apart. They are compared with what idOf reads from
 * the end of an object name, so each value has to equal the number there.
 */
#pragma once

namespace random_user {

inline constexpr int kDbdNotebook = 8100;

// Ids of pages, which stand first in a Place.
inline constexpr int kGeneralPage = 32269;
inline constexpr int kSegmentsPage = 8046;
inline constexpr int kHdamPage = 8047;
inline constexpr int kHidamPage = 8048;
inline constexpr int kDedbPage = 8052;
inline constexpr int kIndexPage = 8054;
inline constexpr int kDbdExitsPage = 8056;
inline constexpr int kSegmentPage = 8057;
inline constexpr int kLogicalSegmentPage = 8060;
inline constexpr int kSegmentExitsPage = 8063;
inline constexpr int kLogicalChildrenPage = 8065;
inline constexpr int kLogicalParentPage = 8066;
inline constexpr int kXdfldListPage = 8068;
inline constexpr int kXdfldPage = 8069;
inline constexpr int kKeyFieldsPage = 8070;
inline constexpr int kFieldPage = 35039;

inline constexpr int kName = 32148;
inline constexpr int kXdfldName = 8202;
inline constexpr int kAccessMethod = 8044;
inline constexpr int kSegmentsGroup = 8028;
inline constexpr int kSet = 8030;
/// The box that unlocks the search for a shared structure or element.
inline constexpr int kUsesSharedObject = 8197;

}  // namespace random_user
