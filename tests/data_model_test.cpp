/*
 * Checks that data objects and their database rows agree in both directions, and that a refused or
 * failed store leaves the rows as they were. A parameterized suite takes an example object per
 * table, writes its plain operands, stores through the owner and reads back by SQL and through a
 * second Colleague on the same file. The fixture tests after it take one rule each, such as links,
 * references, limits, circles and the cost of a store. They count on the names and identities of
 * the sample, for instance LOAN as segment 3 of MEMBERS. The last test needs no database and puts
 * code points to the validators directly.
 */
#include "platform/model/validators.h"
#include "tests/support/colleague.h"
#include "tests/support/desk.h"

using namespace driver;
using namespace ryn;
using testing::UnorderedElementsAreArray;

namespace {

/// One kind of data object, by an example from the sample.
struct Kind {
  // Both the SQL table that the tests query and, through PrintTo, the suffix of the test names, so
  // it must be unique and made of letters, digits and underscores.
  const char* table;
  // Takes the Colleague as an argument so that one entry finds both the object under edit and its
  // counterpart read through a second connection.
  std::function<DataObject&(Colleague&)> find;
  /// The object whose notebook stores it; without one, the object itself.
  std::function<ZebPresentor&(Colleague&)> findOwner;
};

// Repeated calls on one Colleague have to give the same object: the tests edit through one call of
// these helpers and store through the next.
RynuiSEGMdata& loan(Colleague& c) { return c.segment("MEMBERS", "LOAN"); }
RynuiDBDdata& members(Colleague& c) { return c.dbd("MEMBERS"); }
RynuiDBDdata& fees(Colleague& c) { return c.dbd("FEES"); }
RynuiXDFLDdata& byName(Colleague& c) { return c.xdfld("MEMBERS", "MEMBER"); }

// The dbd and segment entries search by identity, because editAll can overwrite the name by which
// a second Colleague would otherwise have to search. An entry without findOwner must find a
// ZebPresentor, since the fixture casts it to one.
const std::vector<Kind> kKinds{
    {"dbd", [](Colleague& c) -> DataObject& { return *c.dbd("BOOKS").dbdWithIdentity(1); }},
    {"dataset", [](Colleague& c) -> DataObject& { return *members(c).datasets[0]; }, members},
    {"area", [](Colleague& c) -> DataObject& { return *fees(c).areas[0]; }, fees},
    {"exit_routine", [](Colleague& c) -> DataObject& { return *loan(c).exits[0]; }, loan},
    {"segment", [](Colleague& c) -> DataObject& { return *members(c).segmentWithIdentity(3); }},
    {"field", [](Colleague& c) -> DataObject& { return *loan(c).fields[0]; }},
    {"relationship", [](Colleague& c) -> DataObject& { return *loan(c).logicalParentRelation; },
     loan},
    {"xdfld", byName},
};

// GoogleTest finds this overload by argument-dependent lookup, and PrintToStringParamName makes
// the suffix from it, as in Of/EveryOperand.SurvivesAFailedStore/dbd.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.table; }

// Brings both alternatives to text because query results are compared as text too: the number 101
// becomes "101" and can be held against a column directly.
std::string shown(const Value& value) {
  return std::holds_alternative<IString>(value) ? textOf(value) : std::to_string(numberOf(value));
}

// Edits go through object, stores and discards through owner. For a kind without findOwner the two
// references name one and the same object.
class EveryOperand : public Desk, public testing::WithParamInterface<Kind> {
 protected:
  using Shown = std::map<std::string, std::string>;

  /// What the pages can write, but for the references: those have tests of their own.
  static std::vector<Operand> plainOperandsOf(const DataObject& object) {
    const auto& all = object.layout().operands();
    std::vector<Operand> plain = all;
    // A reference shows by its pair of columns. For parent_name the cut at "_name" leaves
    // "parent", the key is parent_id, and as the layout has that column the operand goes. For a
    // column without "_name", such as name, rfind finds nothing, substr keeps the whole and the
    // key is name_id. The count runs over all and not over plain, whose elements erase_if is
    // moving meanwhile.
    std::erase_if(plain, [&](const Operand& operand) {
      const IString key = operand.column.substr(0, operand.column.rfind("_name")) + "_id";
      return !operand.write || std::ranges::count(all, key, &Operand::column) > 0;
    });
    return plain;
  }

  static Shown valuesOf(const DataObject& object) {
    Shown values;
    for (const Operand& each : plainOperandsOf(object))
      values[each.column] = shown(each.read(object));
    return values;
  }

  /// Gives each operand a value that no other has.
  Shown editAll() {
    Shown written;
    std::int64_t number = 100;
    for (const Operand& operand : plainOperandsOf(object)) {
      // Raised before use, so the first operand gets 101 and the second 102. With distinct values,
      // one that lands in a neighbour's column shows up in the comparison.
      ++number;
      Value value = number;
      if (std::holds_alternative<IString>(operand.read(object))) {
        // The quotes, the semicolon and the letter outside ASCII come back unchanged only if the
        // store neither pastes values into its SQL nor mangles the encoding. search_algorithm gets
        // a plain "2" since its member cannot hold every text, as the test with 'other' shows
        // further down.
        value = operand.column == "search_algorithm" ? "2" : "'ä\"%;" + std::to_string(number);
      }
      operand.write(object, value);
      // Records what was given, not what the object reads back, so that a write which alters its
      // value is noticed later.
      written[operand.column] = shown(value);
    }
    return written;
  }

  // Must stay declared before object and owner: members are initialised in the order of
  // declaration, and both references are looked up in it.
  Colleague me{file()};
  DataObject& object = GetParam().find(me);
  // A cast to a reference throws std::bad_cast when the object is no ZebPresentor, so a wrong
  // entry in the table fails while the fixture is built.
  ZebPresentor& owner =
      GetParam().findOwner ? GetParam().findOwner(me) : dynamic_cast<ZebPresentor&>(object);
  const std::string table = GetParam().table;
};

INSTANTIATE_TEST_SUITE_P(Of, EveryOperand, testing::ValuesIn(kKinds),
                         testing::PrintToStringParamName());

TEST_P(EveryOperand, IsAColumnAndEveryColumnAnOperand) {
  // Columns that the layout does not offer as operands and that are therefore added by hand. The
  // match at the end works both ways: a column without an operand fails it, and so does an operand
  // without a column.
  Texts columns{"id", "revision"};
  if (table == "segment") columns.emplace_back("position");  // the DBD keeps the order
  // What goes with a segment carries the count of changes at which it was last written.
  if (table == "field" || table == "exit_routine" || table == "xdfld" || table == "relationship") {
    columns.emplace_back("stamp");
  }
  for (const Operand& operand : object.layout().operands()) columns.push_back(operand.column);
  EXPECT_THAT(stored("SELECT name FROM pragma_table_info('" + table + "')"),
              UnorderedElementsAreArray(columns));
}

TEST_P(EveryOperand, ComesBackThroughANewConnection) {
  const Shown written = editAll();
  owner.updateData();
  EXPECT_THAT(owner.edits(), IsEmpty());

  const std::string row = " FROM " + table + " WHERE id = " + std::to_string(object.identity());
  for (const auto& [column, value] : written) {
    // Reading the raw column before the second Colleague does keeps a wrong write and a wrong read
    // from cancelling each other out.
    EXPECT_THAT(stored("SELECT " + column + row), ElementsAre(value)) << column;
  }
  Colleague next(file());
  EXPECT_EQ(valuesOf(GetParam().find(next)), written);
}

TEST_P(EveryOperand, IsDroppedByDiscardAndReset) {
  const Texts rows = dump();
  const Shown before = valuesOf(object);
  // The second round edits an object that has already been discarded once, so it also shows that a
  // drop leaves the object fit for further edits.
  for (const auto drop : {&ZebPresentor::discardEdits, &ZebPresentor::resetData}) {
    const Shown written = editAll();
    // Each written operand counts as one edit, which also requires that each new value differs
    // from the stored one.
    EXPECT_EQ(owner.edits().size(), written.size());
    (owner.*drop)();
    // The drop must restore the object in place. If it put another object there, the reference
    // held by the fixture would no longer belong to the model.
    EXPECT_EQ(&GetParam().find(me), &object);
    EXPECT_EQ(valuesOf(object), before);
    // A store after the drop must find nothing to write, which catches leftovers that the plain
    // operands do not show.
    owner.updateData();
    EXPECT_EQ(dump(), rows);
  }
}

TEST_P(EveryOperand, SurvivesAFailedStore) {
  const Shown written = editAll();
  // In SQLite, FAIL ends the statement without backing out its earlier changes or ending the
  // transaction. Whatever has been written by then is left for the store to take back.
  execute("CREATE TRIGGER hitch BEFORE UPDATE ON " + table +
          " BEGIN SELECT RAISE(FAIL, 'hitch'); END");
  const Texts rows = dump();
  EXPECT_THROW(owner.updateData(), LXException);
  EXPECT_EQ(dump(), rows);

  execute("DROP TRIGGER hitch");
  // Nothing is edited again: the second store has to write the values kept from the first attempt.
  owner.updateData();
  Colleague next(file());
  EXPECT_EQ(valuesOf(GetParam().find(next)), written);
}

class DataModel : public Desk {
 protected:
  /// The id of the message with which the store is refused. It must have changed nothing.
  std::string refusalOf(ZebPresentor& object) {
    // Gives the word "stored" when nothing is thrown, so that one comparison covers both refusal
    // and success. An exception of another type passes through and fails the test.
    const Texts before = dump();
    try {
      object.updateData();
    } catch (const LXException& refusal) {
      EXPECT_EQ(dump(), before);
      return refusal.messageId();
    }
    return "stored";
  }

  /// Adds rows named N1, N2 and so on.
  void addRows(int count, const std::string& table, const std::string& holderColumn, int holder) {
    // The recursion starts with 1 and adds i + 1 while i is below the count, so 124 gives N1 to
    // N124. The first row does not depend on the count, hence a count of 0 would still insert N1.
    // The rows go straight into the table, past the checks of the data objects.
    execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(count) + ") INSERT INTO " + table + " (name, " + holderColumn +
            ") SELECT 'N' || i, " + std::to_string(holder) + " FROM n");
  }

  // Opened before the test body runs, but a segment's rows are read at its lookup, as the last
  // line of OpeningADbdReadsNoFields shows. Tests that prepare rows with execute therefore do so
  // before they look the objects up.
  Colleague me{file()};
};

// Filling -----------------------------------------------------------------------------------------

TEST_F(DataModel, AFillSetsEveryLinkThatAPageReads) {
  RynuiDBDdata& dbd = members(me);
  RynuiSEGMdata& member = me.segment("MEMBERS", "MEMBER");
  RynuiSEGMdata& home = me.segment("MEMBERS", "HOME");
  EXPECT_EQ(loan(me).dbd, &dbd);
  EXPECT_EQ(loan(me).accessType, AccessType::hdam);
  EXPECT_EQ(loan(me).version, "V1");
  EXPECT_EQ(loan(me).previousSegment, &home);
  EXPECT_EQ(loan(me).parentSegment, &member);
  EXPECT_THAT(member.childSegments, ElementsAre(&home, &loan(me)));

  const RynuiFIELDdata& town = Colleague::field(home, "TOWN");
  EXPECT_EQ(town.segment, &home);
  EXPECT_EQ(town.dataStructure, home.dataStructure);
  // TOWN is the second item, counted from 0. The field must point at the structure's own item and
  // not at an equal copy.
  EXPECT_EQ(town.dataItem, home.savedDataStructure->items[1]);
  EXPECT_EQ(town.getGeneralPageDataObject().qualifier, "MEMBERS.HOME");

  const RynuiLCHILDdata& relation = *loan(me).logicalParentRelation;
  EXPECT_EQ(relation.childSegment, &loan(me));
  ASSERT_EQ(relation.parentSegment->name, "BOOK");
  // BOOK was reached only through the relation, so it is filled before its own side of the link is
  // read.
  relation.parentSegment->fillSEGM();
  EXPECT_EQ(relation.parentSegment->logicalChildRelation->childSegment, &loan(me));

  // The two DBDs point at each other: two steps along relatedDbd have to end at the very object
  // they started from.
  EXPECT_EQ(me.dbd("BOOKS").relatedDbd->relatedDbd, &me.dbd("BOOKS"));
  // Asks isSameAs instead of comparing addresses, because the same stored object may be reached
  // through different DBDs as separate objects in memory.
  EXPECT_TRUE(me.dbd("NAMEIX").indexXdfld->isSameAs(byName(me)));
  EXPECT_EQ(byName(me).sourceSegment, &member);
  const RynuiSEGMdata& borrowed = me.segment("LENDING", "BORROWED");
  EXPECT_TRUE(borrowed.sourceDbd->isSameAs(dbd));
  EXPECT_EQ(borrowed.sourceSegment, borrowed.sourceDbd->namedSegment("LOAN"));
}

TEST_F(DataModel, FillingAgainKeepsEdits) {
  // The lookups have filled the three objects already. Another fill that read the rows again would
  // put the stored texts back over these edits.
  members(me).versionString = byName(me).exitRoutine = loan(me).routineName = "EDITED";
  members(me).fillDBDdata();
  loan(me).fillSEGM();
  byName(me).fillXDFLD();
  EXPECT_THAT((Texts{members(me).versionString, byName(me).exitRoutine, loan(me).routineName}),
              testing::Each("EDITED"));
}

// Storing and discarding --------------------------------------------------------------------------

TEST_F(DataModel, ReferencesAreStoredByIdentity) {
  // A DBD, structure or element is referred to as name<qualifier:version>, while a segment or
  // dataset goes by its bare name. The store has to turn each of them into an identity.
  RynuiSEGMdata& reminder = me.segment("MEMBERS", "REMINDER");
  reminder.parentName = "HOME";
  reminder.datasetGroup = "MEMBGRP";
  reminder.dataStructureName = "PAYMENT<MAIN:V1>";
  reminder.source1DbdName = "BOOKS<MAIN:V1>";
  reminder.source1SegmentName = "COPY";
  reminder.source2DbdName = "FEES<MAIN:V1>";
  reminder.source2SegmentName = "COPY";  // which that DBD does not have
  reminder.updateData();
  // HOME is found as 2, MEMBGRP as 1 and PAYMENT as 3, and COPY within BOOKS as 6. FEES is found
  // as 10 but has no COPY, so that identity stays empty and the typed name is kept beside it.
  EXPECT_THAT(stored("SELECT parent_id, dataset_id, structure_id, source1_dbd_id, "
                     "source1_segment_id, source2_dbd_id, source2_segment_id, source2_segment_name "
                     "FROM segment WHERE id = 4"),
              ElementsAre("2|1|3|2|6|10||COPY"));
  // The link and the saved name follow the store at once, without another fill.
  EXPECT_EQ(reminder.parentSegment->name, "HOME");
  EXPECT_EQ(reminder.savedParentName, "HOME");

  members(me).relatedDbdName = "FEES<MAIN:V1>";
  members(me).relatedSegmentName = "PAID";
  members(me).updateData();
  EXPECT_THAT(stored("SELECT related_dbd_id, related_segment_id FROM dbd WHERE id = 1"),
              ElementsAre("10|18"));

  loan(me).logicalParentRelation->pairSegmentName = "COPY";
  loan(me).updateData();
  EXPECT_THAT(stored("SELECT pair_segment_id FROM relationship"), ElementsAre("6"));

  // Parts BOOKS and BOOKSIX in the database first, since the xdfld is about to name BOOKSIX as its
  // index DBD.
  execute("UPDATE dbd SET related_dbd_id = NULL WHERE name IN ('BOOKS', 'BOOKSIX')");
  byName(me).sourceSegmentName = "LOAN";
  byName(me).indexDbdName = "BOOKSIX<MAIN:V1>";
  byName(me).indexSegmentName = "BOOKKEY";
  // The added field belongs to LOAN, which has just become the source segment, and must be found
  // there again by the next Colleague.
  byName(me).ddataFields.addLast(loan(me).fields[1]);
  byName(me).updateData();
  Colleague next(file());
  EXPECT_EQ(byName(next).sourceSegment, &loan(next));
  EXPECT_THAT(stored("SELECT index_dbd_id, index_segment_id FROM xdfld"), ElementsAre("3|7"));
  EXPECT_TRUE(byName(next).ddataFields[0]->isSameAs(*loan(next).fields[1]));
}

TEST_F(DataModel, AFieldsItemIsDiscardedDeeplyAndStoredWithItsCopies) {
  RynuiFIELDdata& field = Colleague::field(loan(me), "BOOKNO");
  // Changes the item in place. A discard that only put the pointer back would leave offset 17 in
  // it, which is why the contents are compared below.
  const auto edit = [&] {
    field.dataItem->offset = 17;
    field.dataItem->loadElement(*DSCorvelObject::find(me.repository, dataElementTypeName, 3));
    field.sharedElementName = "MONEY<MAIN:V1>";
    field.multipleSequence = 1;
  };
  const auto described = [](const std::shared_ptr<QVRdataItem>& item) {
    return std::tuple(item->length, item->offset, item->type, item->sharedElement.has_value());
  };

  edit();
  field.discardEdits();
  EXPECT_EQ(described(field.dataItem), std::tuple(8, 0, "C", false));

  edit();
  field.updateData();
  Colleague next(file());
  for (const RynuiFIELDdata* copy : {&field, &Colleague::field(loan(next), "BOOKNO")}) {
    for (const auto& item : {copy->dataItem, copy->savedDataItem, copy->listedDataItem}) {
      // Length 6 and type P come from the loaded element, while 17 is the offset set before
      // loading: loadElement must leave it alone. The three items have to agree in the stored
      // object as well as in the one read afresh.
      EXPECT_EQ(described(item), std::tuple(6, 17, "P", true));
    }
    EXPECT_EQ(copy->savedSharedElementName, "MONEY<MAIN:V1>");
    EXPECT_EQ(copy->listedMultipleSequence, 1);
  }
}

TEST_F(DataModel, DiscardingTakesBackListsOrderAndStructure) {
  const Texts before = dump();
  RynuiDBDdata& dbd = members(me);
  RynuiSEGMdata& segment = loan(me);
  const auto structure = std::make_shared<QVRdataStructure>();
  structure->loadStructure(*DSCorvelObject::find(me.repository, dataStructureTypeName, 2));
  segment.dataStructure = structure;
  segment.dataStructureName = structure->name;
  segment.clearDataItems(structure);
  segment.fields[1]->markDeleted();
  segment.exits.addLast(std::make_shared<RynuiEXITdata>());
  segment.logicalParentRelation->markDeleted();
  segment.markDeleted();
  dbd.datasets[0]->markDeleted();
  dbd.datasets.addLast(std::make_shared<RynuiDATASETdata>());
  // By name the order becomes HOME, LOAN, MEMBER, REMINDER, so the stored order, which starts with
  // MEMBER, can only return through the discard.
  dbd.segments.sortBy([](const RynuiSEGMdata& each) { return each.name; });

  segment.discardEdits();
  EXPECT_TRUE(segment.isDeleted()) << "That is the DBD's edit";
  dbd.discardEdits();
  Texts names;
  for (const RynuiSEGMdata* each : dbd.segments.live()) names.push_back(each->name);
  EXPECT_THAT(names, ElementsAre("MEMBER", "HOME", "LOAN", "REMINDER"));
  EXPECT_EQ(segment.dataStructure, nullptr);
  EXPECT_EQ(segment.fields.live().size(), 3U);
  EXPECT_FALSE(segment.fields[0]->dataItem->fixed);

  // Stores both owners after the discards, so that an edit which survived without being named in
  // the checks above would still change the dump.
  segment.updateData();
  dbd.updateData();
  EXPECT_EQ(dump(), before);
}

TEST_F(DataModel, AStoreWritesNoOtherNotebooksEdits) {
  members(me).versionString = "DBD";
  members(me).datasets[1]->markDeleted();
  loan(me).routineName = "SEGMENT";
  loan(me).fields[0]->dataItem->length = 77;
  me.segment("MEMBERS", "HOME").maxBytes = 99;
  // The conditions on id cut the product of three tables down to one row, in which each column
  // belongs to another store: the first two to the DBD, the third to the segment and the last to
  // the field.
  const std::string query =
      "SELECT version_string, (SELECT count(*) FROM dataset WHERE dbd_id = 1), routine_name, bytes "
      "FROM dbd, segment, field WHERE dbd.id = 1 AND segment.id = 3 AND field.id = 4";

  loan(me).updateData();
  // Only the routine name has changed. The dataset count stays 2 until the DBD stores its
  // deletion, and the bytes stay 8 until the field stores its 77.
  EXPECT_THAT(stored(query), ElementsAre("Members and their loans|2|SEGMENT|8"));
  members(me).updateData();
  EXPECT_THAT(stored(query), ElementsAre("DBD|1|SEGMENT|8"));
  loan(me).fields[0]->updateData();
  EXPECT_THAT(stored(query), ElementsAre("DBD|1|SEGMENT|77"));
  // HOME is never stored, so its 99 must not have gone along with its DBD or with its sibling.
  EXPECT_THAT(stored("SELECT max_bytes FROM segment WHERE id = 2"), ElementsAre("80"));
}

TEST_F(DataModel, WhatAFailedStoreHadInsertedIsNewAgain) {
  const auto segment = Colleague::newSegment(members(me), "NOTE");
  // The fields made from the structure take this component over, as the DESK in the last query
  // shows.
  segment->getGeneralPageDataObject().component = "DESK";
  segment->exits.addLast(std::make_shared<RynuiEXITdata>()).name = "NOTELOG";
  segment->dataStructure = me.segment("MEMBERS", "HOME").dataStructure;
  segment->clearDataItems(segment->dataStructure);
  // Waits for the third item, so the segment and its first two fields have been given identities
  // when the store breaks off.
  execute(
      "CREATE TRIGGER hitch BEFORE INSERT ON field WHEN NEW.name = 'POSTCODE' "
      "BEGIN SELECT RAISE(FAIL, 'hitch'); END");
  EXPECT_EQ(refusalOf(*segment), "RYN3008E");
  EXPECT_EQ(members(me).namedSegment("NOTE"), nullptr);

  // The identities of the failed store go to others.
  execute("DROP TRIGGER hitch");
  // OTHER can take the identity that NOTE had for a moment. If NOTE still held it, the next store
  // would update OTHER's row instead of inserting its own.
  Colleague::newSegment(members(me), "OTHER")->updateData();
  segment->updateData();
  EXPECT_EQ(members(me).namedSegment("NOTE"), segment.get());
  EXPECT_THAT(
      stored("SELECT e.name, f.name, f.item_id, f.component FROM segment s, exit_routine e, "
             "field f WHERE s.name = 'NOTE' AND e.segment_id = s.id AND f.segment_id = s.id "
             "ORDER BY f.id"),
      ElementsAre("NOTELOG|STREET|1|DESK", "NOTELOG|TOWN|2|DESK", "NOTELOG|POSTCODE|3|DESK"));
}

// What a store refuses ----------------------------------------------------------------------------

TEST_F(DataModel, ANameThatIsEmptyOrTakenIsRefused) {
  // MIXED is refused because of Mixed, so case makes no difference, while LATER can still be used
  // although V2 has it.
  execute(
      "INSERT INTO dbd (name, qualifier, version) VALUES ('LATER', 'MAIN', 'V2'), "
      "('Mixed', 'OTHER', 'V1')");
  RynuiDBDdata newDbd;
  const auto newSegment = Colleague::newSegment(members(me), "");
  const auto newField = Colleague::newField(loan(me), "");
  // The reference member leaves the object editable through the const binding in the loop. The
  // lookups by name run while the array is built, before the loop renames LOAN and MEMBERS.
  const struct {
    RynugWa& object;
    const char* taken;
    const char* message;
    const char* takenElsewhere;
  } cases[] = {
      {*newField, "DUE", "RYN3025E", "SURNAME"}, {*loan(me).fields[0], "DUE", "RYN3025E", "FEE"},
      {*newSegment, "HOME", "RYN3024E", "BOOK"}, {loan(me), "HOME", "RYN3024E", "COPY"},
      {newDbd, "BOOKS", "RYN3023E", "LATER"},    {members(me), "MIXED", "RYN3023E", "HOME"},
  };
  for (const auto& [object, taken, message, takenElsewhere] : cases) {
    SCOPED_TRACE(takenElsewhere);
    IString& name = object.getGeneralPageDataObject().name;
    name = "";
    EXPECT_EQ(refusalOf(object), "RYN3022E");
    name = taken;
    EXPECT_EQ(refusalOf(object), message);
    name = takenElsewhere;
    // The same object has been refused twice by now and must still store. A name counts as taken
    // among siblings only, so one used under another parent passes.
    EXPECT_EQ(refusalOf(object), "stored");
  }
}

TEST_F(DataModel, ANameThatAnUnstoredDeletionFreesCanBeUsed) {
  const Notebook dbd = openDbd("MEMBERS");
  // Marks REMINDER deleted in a notebook that is not stored before the new segment is.
  dbd.page(8046).select(8004, "REMINDER").click(8316);
  const Notebook segment = newSegment(dbd, "HOME");
  segment.ok();
  EXPECT_THAT(message().text, HasSubstr("already has a segment named HOME"));
  segment.name("REMINDER").ok();
  // The old REMINDER was segment 4. A single row with a higher identity means that the new segment
  // was inserted and the old row had gone by then.
  EXPECT_THAT(stored("SELECT id > 4 FROM segment WHERE name = 'REMINDER'"), ElementsAre("1"));
}

TEST_F(DataModel, TwoNewChildrenDoNotGetPastALimit) {
  addRows(124, "segment", "dbd_id", 10);
  addRows(251, "field", "segment_id", 3);
  addRows(31, "xdfld", "segment_id", 3);
  const auto check = [&](auto make, auto& parent, const char* message) {
    const auto last = make(parent, "LAST");
    // Made before LAST is stored, when there is still room for one. A check at creation alone
    // would let both through, so the count has to be taken again at the store.
    const auto tooMany = make(parent, "TOOMANY");
    last->updateData();
    EXPECT_EQ(refusalOf(*tooMany), message);
    Colleague::remove(*last);
    EXPECT_EQ(refusalOf(*tooMany), "stored");
  };
  check(Colleague::newSegment, fees(me), "RYN2126E");
  // LOAN has 3 fields in the sample. With 251 more it has 254, LAST is the 255th, and TOOMANY has
  // to wait until LAST is removed.
  check(Colleague::newField, loan(me), "RYN2124E");
  check(Colleague::newXdfld, loan(me), "RYN2125E");

  // A child of a full parent can still be changed.
  Colleague::rename(*loan(me).fields[0], "RENAMED");
  Colleague::rename(me.segment("FEES", "PAID"), "RENAMED");
}

TEST_F(DataModel, ALimitRefusedAtTheStoreLeavesTheNotebookOpenUntilThereIsRoom) {
  // Empties DESKS, an MSDB. One new segment then fits and the second is refused.
  execute("DELETE FROM segment WHERE name = 'DESK'");
  const Notebook dbd = openDbd("DESKS");
  const Notebook first = newSegment(dbd, "FIRST");
  const Notebook second = newSegment(dbd, "SECOND");
  first.ok();
  second.ok();
  EXPECT_THAT(messages(), ElementsAre("RYN2126E"));

  // Deleting FIRST in the DBD's notebook makes room although that notebook is not stored, and the
  // refused one is still open to be tried again.
  dbd.page(8046).select(8004, "FIRST").click(8316);
  second.ok();
  EXPECT_THAT(stored("SELECT name FROM segment WHERE dbd_id = 12"), ElementsAre("SECOND"));
}

// Odd contents ------------------------------------------------------------------------------------

TEST_F(DataModel, EveryNotebookOpensOnValuesOutOfRange) {
  for (const char* number : {"9223372036854775807", "-9223372036854775807"}) {
    for (const Kind& kind : kKinds) {
      const std::string table = kind.table;
      // Lets SQL write one SET clause per column: 300 zeros for a TEXT column, from the hex form
      // of 150 bytes, and the number for the others. Identities, references, order, names, version
      // and access type are spared, so that the notebooks can still be found. The escape makes the
      // underscore in the pattern literal, since LIKE would otherwise take it for any character.
      for (const std::string& change :
           stored("SELECT name || ' = ' || iif(type = 'TEXT', quote(hex(zeroblob(150))), '" +
                  std::string(number) + "') FROM pragma_table_info('" + table +
                  "') WHERE name NOT IN ('id', 'revision', 'position', 'access_type', 'version', "
                  "'name') AND name NOT LIKE '%!_id' ESCAPE '!'")) {
        execute("UPDATE " + table + " SET " + change);
      }
    }
    restart();
    for (const std::string& name : host().rows("dbds")) {
      SCOPED_TRACE(name);
      const Notebook dbd = openDbd(name);
      // Not every access type has a page with the list of segments, GSAM for one, so the list is
      // looked for before it is read.
      for (const std::string& row : dbd.has(8004) ? dbd.rows(8004) : Texts()) {
        const Notebook segment = openSegment(dbd, row);
        if (segment.has(8002)) openField(segment, segment.rows(8002).front());
        if (row == "MEMBER") segment.page(8068).click(8322);
      }
    }
    EXPECT_THAT(messages(), IsEmpty());
  }
}

TEST_F(DataModel, AValueThatItsMemberCannotHoldStaysUntilItIsEdited) {
  // The edits below change other values. A store that wrote every operand back would replace 70000
  // and 'other' by whatever their members had made of them.
  execute(
      "UPDATE dataset SET size1 = 70000, search_algorithm = 'other' WHERE id = 2;"
      "UPDATE dbd SET access_type = 70000 WHERE name = 'DESKS'");
  const Notebook dbd = openDbd("MEMBERS");
  dbd.page(8047).type(8063, "SPREAD9");
  dbd.ok();
  openSegment(openDbd("DESKS"), "DESK").name("TILL").ok();
  EXPECT_THAT(stored("SELECT size1, search_algorithm, access_type FROM dataset, dbd "
                     "WHERE dataset.id = 2 AND dbd.name = 'DESKS'"),
              ElementsAre("70000|other|70000"));
}

TEST_F(DataModel, ParentsThatFormACircleInTheFileFormNoneInMemory) {
  // Makes one circle that closes over REMINDER and one of a single segment, STAFF, which is its
  // own parent.
  execute(
      "UPDATE segment SET parent_id = 4, parent_name = 'REMINDER' WHERE id = 1;"
      "UPDATE segment SET parent_id = 12, parent_name = 'STAFF' WHERE id = 12");
  for (const char* name : {"MEMBERS", "BRANCHES"}) {
    for (const RynuiSEGMdata* segment : me.dbd(name).segments.live()) {
      // MEMBERS has four segments, so a chain without a circle ends in null by the fourth step,
      // while one with a circle would still hold a segment after the fifth.
      for (int depth = 0; segment && depth < 5; ++depth) segment = segment->parentSegment;
      EXPECT_EQ(segment, nullptr);
    }
  }

  // A segment that only hangs from the circle keeps its parent.
  Colleague::rename(me.segment("MEMBERS", "HOME"), "ABODE");
  EXPECT_THAT(stored("SELECT parent_id FROM segment WHERE id = 2"), ElementsAre("1"));
}

TEST_F(DataModel, AParentThatWouldCloseACircleStaysAName) {
  RynuiSEGMdata& member = me.segment("MEMBERS", "MEMBER");
  member.parentName = "REMINDER";
  member.updateData();
  // The identity stays empty, so the row itself closes no circle, and the name counts as stored
  // and not as a pending edit.
  EXPECT_THAT(stored("SELECT parent_id, parent_name FROM segment WHERE id = 1"),
              ElementsAre("|REMINDER"));
  EXPECT_EQ(member.parentSegment, nullptr);
  EXPECT_THAT(member.edits(), IsEmpty());
}

// Cost --------------------------------------------------------------------------------------------

// Of the fields it reads only which there are, and their revisions.
TEST_F(DataModel, OpeningADbdReadsNoFields) {
  // The view takes the table's place with three columns, so a statement that reads any other
  // column of field fails.
  execute(
      "ALTER TABLE field RENAME TO out_of_reach;"
      "CREATE VIEW field AS SELECT id, revision, segment_id FROM out_of_reach");
  for (const std::string& name : host().rows("dbds")) openDbd(name).cancel();
  EXPECT_THAT(messages(), IsEmpty());
  // The counter-check: filling a segment does need the other columns, which proves that the view
  // is in the way.
  EXPECT_THROW(loan(me), JVException);
}

TEST_F(DataModel, StoringOneFieldWritesOneRow) {
  // Read before audit is created, so audit gets no triggers of its own. The pattern leaves out
  // SQLite's internal tables.
  const Texts tables = stored(
      "SELECT name FROM sqlite_schema WHERE type = 'table' "
      "AND name NOT LIKE 'sqlite%'");
  std::string audit = "CREATE TABLE audit (what);";
  for (const std::string& table : tables) {
    for (const std::string verb : {"INSERT", "UPDATE", "DELETE"}) {
      // For UPDATE and field this makes a trigger named UPDATEfield, which logs "UPDATE field"
      // once for each row changed.
      audit += "CREATE TRIGGER " + verb + table + " AFTER " + verb + " ON " + table +
               " BEGIN INSERT INTO audit VALUES ('" + verb + ' ' + table + "'); END;";
    }
  }
  execute(audit);

  const Notebook dbd = openDbd("MEMBERS");
  const Notebook segment = openSegment(dbd, "MEMBER");
  const Notebook field = openField(segment, "SURNAME");
  field.type(8058, "29");
  field.ok();
  newField(segment, "TITLE").ok();
  // Neither the segment nor the DBD has an edit of its own, so these two must write nothing, not
  // even a mark that a child has changed.
  segment.ok();
  dbd.ok();
  EXPECT_THAT(stored("SELECT what FROM audit"), ElementsAre("UPDATE field", "INSERT field"));
}

// Validators --------------------------------------------------------------------------------------

TEST(Validators, LetThroughTheirOwnCharactersAndNoOthers) {
  const auto allowedBy = [](const KValidator& validator) {
    std::u32string allowed;
    // Goes far beyond ASCII so that accented letters and the digits of other scripts are tried
    // too. The result comes out in code point order, which the expected strings have to follow: #
    // $ * . / before the digits, and @ before A.
    for (char32_t c = 0; c < 0x2000; ++c) {
      if (validator.allows(c)) allowed += c;
    }
    return allowed;
  };
  const std::u32string digits = U"0123456789";
  const std::u32string letters = U"@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  EXPECT_EQ(allowedBy(QVRIdentifierValidator()), U"#$" + digits + letters);
  EXPECT_EQ(allowedBy(QVRFieldValidator()), U"#$/" + digits + letters);
  EXPECT_EQ(allowedBy(QVRExitValidator()), U"#$*" + digits + letters);
  EXPECT_EQ(allowedBy(QVRIntegerValidator()), digits);
  EXPECT_EQ(allowedBy(QVRFrequencyValidator()), U"." + digits);
}

}  // namespace
