/*
 * Plays random changes into a shared SQLite file, either as SQL text run on a connection of its
 * own or through the data objects of a driver::Colleague. A turn picks a row and a kind of change,
 * tries the colleague for some of the turns, and otherwise has statementFor build one string of
 * statements that act runs in a single transaction. The builders only compose SQL and read the
 * file for candidates; an empty string means that the turn does nothing. Each builder keeps
 * revisions in step by raising the changed row, its holders and its referrers, and the order of
 * those statements matters. The member kind_ carries the kind really carried out back to act,
 * which counts it in changes_.
 */
#include "tests/random_user/company.h"

#include <iostream>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "tests/random_user/read_back.h"
#include "tests/support/colleague.h"

namespace random_user {
namespace {

using ryn::Id;

/// In a hundred of the user's actions, about as many as the user stores.
constexpr int kChance = 8;

/// How often a table is changed when no open notebook shows the row.
const std::vector<std::pair<std::string, int>>& tables() {
  // The weights add up to 100, so each is the table's percentage in the draw that pick makes from
  // them.
  static const std::vector<std::pair<std::string, int>> weights{
      {"segment", 24},       {"field", 18},         {"dbd", 4},
      {"exit_routine", 8},   {"dataset", 8},        {"area", 5},
      {"xdfld", 8},          {"xdfld_key", 6},      {"relationship", 8},
      {"data_structure", 3}, {"structure_item", 4}, {"data_element", 4}};
  return weights;
}

/// The rows that a notebook of each table shows besides its own: the columns that tie them to it.
const std::multimap<std::string, std::pair<std::string, std::string>>& shownRows() {
  // A relationship is listed under both its child and its parent column, so a segment's notebook
  // counts as showing it from either end.
  static const std::multimap<std::string, std::pair<std::string, std::string>> rows{
      {"dbd", {"segment", "dbd_id"}},
      {"dbd", {"dataset", "dbd_id"}},
      {"dbd", {"area", "dbd_id"}},
      {"dbd", {"exit_routine", "dbd_id"}},
      {"dbd", {"xdfld", "index_dbd_id"}},
      {"segment", {"field", "segment_id"}},
      {"segment", {"exit_routine", "segment_id"}},
      {"segment", {"xdfld", "segment_id"}},
      {"segment", {"relationship", "child_segment_id"}},
      {"segment", {"relationship", "parent_segment_id"}},
      {"xdfld", {"xdfld_key", "xdfld_id"}}};
  return rows;
}

/// The columns of the rows that hold a row of the table, whose revision a change of their list
/// raises.
std::vector<std::pair<std::string, std::string>> holdersOf(const std::string& table) {
  if (table == "segment" || table == "dataset" || table == "area") return {{"dbd", "dbd_id"}};
  // Both holders are listed although a routine moved by this class has just one. The column that
  // is NULL gives a subquery that matches no row, so only the real holder is raised.
  if (table == "exit_routine") return {{"dbd", "dbd_id"}, {"segment", "segment_id"}};
  if (table == "xdfld_key") return {{"xdfld", "xdfld_id"}};
  // Fields, XDFLDs and relationships end here too, so adding or changing one of them raises no
  // segment or DBD.
  return {};
}

/// The references to a row of the table that the file sets to NULL when it goes, with the table
/// whose revision a careful tool raises for it.
std::vector<std::pair<std::string, std::string>> referencesTo(const std::string& table) {
  // A table can stand several times under the same key, once for each column that may hold the
  // reference; raiseReferrers then writes one UPDATE for each column.
  static const std::multimap<std::string, std::pair<std::string, std::string>> references{
      {"segment", {"segment", "parent_id"}},
      {"segment", {"segment", "source1_segment_id"}},
      {"segment", {"segment", "source2_segment_id"}},
      {"segment", {"dbd", "related_segment_id"}},
      {"segment", {"relationship", "pair_segment_id"}},
      {"segment", {"xdfld", "index_segment_id"}},
      {"segment", {"xdfld", "source_segment_id"}},
      {"dbd", {"dbd", "related_dbd_id"}},
      {"dbd", {"segment", "source1_dbd_id"}},
      {"dbd", {"segment", "source2_dbd_id"}},
      {"dbd", {"relationship", "child_dbd_id"}},
      {"dbd", {"relationship", "parent_dbd_id"}},
      {"dbd", {"xdfld", "dbd_id"}},
      {"dbd", {"xdfld", "index_dbd_id"}},
      {"dataset", {"segment", "dataset_id"}},
      {"data_structure", {"segment", "structure_id"}},
      {"structure_item", {"field", "item_id"}},
      {"data_element", {"field", "element_id"}}};
  std::vector<std::pair<std::string, std::string>> found;
  // The binding copies the two iterators, so `each` can be advanced. A table without an entry
  // gives an empty range and so an empty list.
  for (auto [each, end] = references.equal_range(table); each != end; ++each) {
    found.push_back(each->second);
  }
  return found;
}

// A change to an xdfld_key shows in the revision of the XDFLD that holds it, through raiseHolders.
// The other three tables have no holder, so a change of their values raises nothing.
bool hasRevision(const std::string& table) {
  return table != "xdfld_key" && table != "data_structure" && table != "structure_item" &&
         table != "data_element";
}

// The text ends in "; " so that callers can join any number of these and put another statement
// straight after.
std::string raise(const std::string& table, const std::string& where) {
  return "UPDATE " + table + " SET revision = revision + 1 WHERE " + where + "; ";
}

/// Raises the revisions of the rows that hold the row `id` of the table.
std::string raiseHolders(const std::string& table, const std::string& id) {
  std::string sql;
  for (const auto& [holder, column] : holdersOf(table)) {
    // The holder is looked up when the statement runs, not when the text is built. For area 7 this
    // gives "UPDATE dbd SET revision = revision + 1 WHERE id = (SELECT dbd_id FROM area WHERE id =
    // 7); ", which must therefore run while area 7 is there and tied to the DBD that is meant.
    sql += raise(holder, "id = (SELECT " + column + " FROM " + table + " WHERE id = " + id + ")");
  }
  return sql;
}

/// Raises the revisions of the rows that refer to the row `id` of the table.
std::string raiseReferrers(const std::string& table, const std::string& id) {
  // The rows are found by the reference itself, so this text has to run before the reference is
  // cleared or the row is deleted.
  std::string sql;
  for (const auto& [referrer, column] : referencesTo(table)) {
    sql += raise(referrer, column + " = " + id);
  }
  if (table == "field") {
    // A field is referred to by xdfld_key rows, which carry no revision, so the XDFLDs that hold
    // those keys are raised instead.
    sql += raise("xdfld", "id IN (SELECT xdfld_id FROM xdfld_key WHERE field_id = " + id + ")");
  }
  return sql;
}

std::string nameColumnOf(const std::string& table) {
  if (table == "dataset" || table == "area") return "dd1_name";
  return "name";
}

}  // namespace

Company::Company(const std::string& file, std::shared_ptr<ryn::Repository> hosts, Screen& screen,
                 Dice& dice)
    : file_(file),
      hosts_(std::move(hosts)),
      screen_(screen),
      dice_(dice),
      tool_(file, SQLite::OPEN_READWRITE) {
  // SQLite sets both for each connection. Foreign keys are off by default, and without them a
  // DELETE would leave references and held rows as they were. The timeout lets a statement wait up
  // to three seconds for another connection's lock before it fails.
  tool_.exec("PRAGMA foreign_keys = ON; PRAGMA busy_timeout = 3000");
}

void Company::mayAct(Auditor& auditor) {
  if (!dice_.chance(kChance)) return;
  auditor.admit([this] { act(); });
}

void Company::act() {
  const RowId row = pick();
  // An identity of 0 stands for no row: the table that was drawn is empty.
  if (row.second == 0) return;
  // "move" is listed twice to give it twice the share of the other kinds. What is drawn here may
  // still turn into "change" in statementFor.
  kind_ = dice_.oneOf({"add", "rename", "change", "move", "move", "remove"});
  // byColleague returns false for rows and kinds that it does not handle, and the turn then goes
  // on as plain SQL.
  if (dice_.chance(40) && byColleague(row, kind_)) return;

  const std::string sql = statementFor(row, kind_);
  if (sql.empty()) return;
  std::cerr << "        tool: " << sql << '\n';
  try {
    // IMMEDIATE takes the write lock at the start, so any wait for another writer happens before
    // the first statement. If a later statement throws, the transaction is rolled back on leaving
    // the block, and no revision stays raised without its change.
    SQLite::Transaction transaction(tool_, SQLite::TransactionBehavior::IMMEDIATE);
    tool_.exec(sql);
    transaction.commit();
    // Counted after the commit, so refused changes are left out. kind_ is read here, not the kind
    // first drawn, because a move of a DBD, for example, has become "change" and counts as "change
    // dbd".
    ++changes_[kind_ + ' ' + row.first];
  } catch (const SQLite::Exception& refusal) {
    std::cerr << "          the file refuses it: " << refusal.what() << '\n';
  }
}

RowId Company::pick() {
  const std::set<RowId> shown = rowsShown();
  // With no notebook open, or in about 30 of 100 turns, the choice falls through to the weighted
  // draw over all tables.
  if (!shown.empty() && dice_.chance(70)) return dice_.oneOf(shown);
  std::vector<std::string> lots;
  // Each table's name goes in as often as its weight, so a plain draw from the 100 entries follows
  // the weights: "segment" fills 24 of them, "data_structure" 3.
  for (const auto& [table, weight] : tables()) lots.insert(lots.end(), weight, table);
  const std::string table = dice_.oneOf(lots);
  return {table, oneOf("SELECT id FROM " + table)};
}

// Identities of the notebooks come through the user's connection, but the rows tied to them are
// read through the tool's, which sees only what has been committed. The set drops a row reached
// twice, such as a segment with its own notebook open beside that of its DBD.
std::set<RowId> Company::rowsShown() {
  std::set<RowId> rows;
  for (QWidget* window : screen_.windows()) {
    if (!isNotebook(*window)) continue;
    const std::string table = tableOf(*window);
    const Id identity = identityOf(*window, *hosts_);
    // A notebook without an identity in the file has no row that others could change, nor any rows
    // tied to it.
    if (identity == 0) continue;
    rows.emplace(table, identity);
    for (auto [each, end] = shownRows().equal_range(table); each != end; ++each) {
      const auto& [child, column] = each->second;
      for (const Id id :
           ids("SELECT id FROM " + child + " WHERE " + column + " = " + std::to_string(identity))) {
        rows.emplace(child, id);
      }
    }
  }
  return rows;
}

/// What a second host does: renames, changes, adds and deletes through data objects of its own.
bool Company::byColleague(const RowId& row, const std::string& kind) {
  // The colleague finds things by name, so the identity is first turned into the names of the DBD,
  // the segment and the field. The ones that stay empty tell the code below at which level the row
  // lies.
  const std::string id = std::to_string(row.second);
  std::string dbd;
  std::string segment;
  std::string field;
  const auto text = [&](const std::string& query) { return tool_.execAndGet(query).getString(); };
  if (row.first == "dbd") {
    dbd = text("SELECT name FROM dbd WHERE id = " + id);
  } else if (row.first == "segment") {
    dbd = text("SELECT d.name FROM dbd d JOIN segment s ON s.dbd_id = d.id WHERE s.id = " + id);
    segment = text("SELECT name FROM segment WHERE id = " + id);
  } else if (row.first == "field") {
    const std::string of = "(SELECT segment_id FROM field WHERE id = " + id + ")";
    dbd = text("SELECT d.name FROM dbd d JOIN segment s ON s.dbd_id = d.id WHERE s.id = " + of);
    segment = text("SELECT name FROM segment WHERE id = " + of);
    field = text("SELECT name FROM field WHERE id = " + id);
  } else {
    return false;
  }
  // Moves and the removal of a DBD are left to the tool. The remove branch below relies on this:
  // it takes the segment when there is no field, and would have none for a DBD.
  if (kind == "move" || (row.first == "dbd" && kind == "remove")) return false;

  const std::string name = freshName();
  // A field is added to the segment, or to the field's segment; a segment to the DBD.
  const std::string changed = kind != "add" ? row.first : row.first == "dbd" ? "segment" : "field";
  // For a field this reads like "DBD SEGMENT FIELD". When adding, the field is left out, since the
  // new one goes beside it in the segment.
  const std::string names = dbd + (segment.empty() ? "" : ' ' + segment) +
                            (field.empty() || kind == "add" ? "" : ' ' + field);
  std::cerr << "        colleague: " << kind << ' ' << changed << ' '
            << (kind == "add" ? "in" : std::to_string(row.second)) << " (" << names << ")"
            << (kind == "rename" || kind == "add" ? " as " + name : "") << '\n';
  try {
    // A new colleague is set up for each change and ends with this block, so nothing it has loaded
    // is carried over to a later turn.
    driver::Colleague colleague(file_);
    RynuiDBDdata& theirDbd = colleague.dbd(dbd);
    RynuiSEGMdata* theirSegment = segment.empty() ? nullptr : &colleague.segment(dbd, segment);
    // The segment can be dereferenced because a field's name is filled in only together with its
    // segment's.
    RynuiFIELDdata* theirField =
        field.empty() ? nullptr : &driver::Colleague::field(*theirSegment, field);
    if (kind == "add") {
      // A row that is a field has its segment here as well, so both segment and field rows lead to
      // a new field, and only a DBD row to a new segment.
      if (theirSegment) {
        driver::Colleague::newField(*theirSegment, name)->updateData();
      } else {
        driver::Colleague::newSegment(theirDbd, name)->updateData();
      }
    } else if (kind == "rename") {
      // The casts give the three cases one common type, which the conditional operator needs.
      driver::Colleague::rename(theirField     ? static_cast<RynugWa&>(*theirField)
                                : theirSegment ? static_cast<RynugWa&>(*theirSegment)
                                               : static_cast<RynugWa&>(theirDbd),
                                name);
    } else if (kind == "remove") {
      driver::Colleague::remove(theirField ? static_cast<ZebPresentor&>(*theirField)
                                           : static_cast<ZebPresentor&>(*theirSegment));
    } else if (theirField && theirField->dataItem) {
      theirField->dataItem->offset = theirField->dataItem->offset + 1;
      theirField->updateData();
    } else {
      // Segments come here as well as DBDs, and so do fields without a data item: what changes is
      // the version string of the DBD they belong to.
      theirDbd.versionString = "Changed on another desk " + name;
      theirDbd.updateData();
    }
    ++changes_[kind + ' ' + changed];
  } catch (const std::exception& refusal) {
    std::cerr << "          their store is refused: " << refusal.what() << '\n';
  }
  // True even after a refusal: the turn is used up, and act must not repeat it as plain SQL.
  return true;
}

// When act calls this, `kind` refers to kind_ itself, so it must not be read after kind_ is set to
// "change" below. moved and removed call back with "change" when a row cannot take their kind.
std::string Company::statementFor(const RowId& row, const std::string& kind) {
  const auto& [table, identity] = row;
  const std::string id = std::to_string(identity);
  if (kind == "add") return added(row);
  if (kind == "move") return moved(row);
  if (kind == "remove") return removed(row);
  const std::string where = " WHERE id = " + id + "; ";
  const std::string revision = hasRevision(table) ? ", revision = revision + 1" : "";
  kind_ = kind;
  // Keys and relationships are not renamed; they fall through and are counted as "change".
  if (kind == "rename" && table != "xdfld_key" && table != "relationship") {
    const std::string name = freshName();
    std::string sets = nameColumnOf(table) + " = '" + name + "'";
    if (table == "dataset") sets += ", group_name = iif(group_name = '', '', '" + name + "')";
    return "UPDATE " + table + " SET " + sets + revision + where + raiseHolders(table, id);
  }
  kind_ = "change";
  // Each entry gives a value that differs from the old one in most cases: "1 - with_key" turns 1
  // into 0 and 0 into 1, and ifnull is needed because NULL + 1 would stay NULL. xdfld_key has no
  // entry and must be dealt with before at(), which throws for a key it lacks.
  static const std::map<std::string, std::string> changes{
      {"dbd", "version_string = 'Changed by a tool'"},
      {"segment", "max_bytes = max_bytes + 8"},
      {"field", "byte_offset = ifnull(byte_offset, 0) + 1"},
      {"exit_routine", "with_key = 1 - with_key"},
      {"dataset", "record1 = record1 + 80"},
      {"area", "size = size + 512"},
      {"xdfld", "first_value = 'THEIRS'"},
      {"relationship", "counter = 1 - counter"},
      {"data_structure", "qualifier = qualifier || 'X'"},
      {"structure_item", "bytes = bytes + 2"},
      {"data_element", "bytes = bytes + 1"}};
  if (table == "xdfld_key") {
    // Another field of the XDFLD's segment.
    const Id field = oneOf(
        "SELECT f.id FROM field f JOIN xdfld x ON x.segment_id = f.segment_id JOIN xdfld_key k ON "
        "k.xdfld_id = x.id WHERE k.id = " +
        id);
    // The joins give nothing when the XDFLD has no target segment or that segment has no fields.
    if (field == 0) return "";
    const std::string other = std::to_string(field);
    // The key keeps the field's name beside its identity, so both are set together. Having no
    // revision of its own, the key reports the change through its XDFLD.
    return "UPDATE xdfld_key SET field_id = " + other +
           ", field_name = (SELECT name FROM field WHERE id = " + other + ")" + where +
           raiseHolders(table, id);
  }
  return "UPDATE " + table + " SET " + changes.at(table) + revision + where +
         raiseHolders(table, id);
}

std::string Company::added(const RowId& row) {
  const auto& [table, identity] = row;
  const std::string id = std::to_string(identity);
  const std::string name = freshName();
  const std::string fromRow = " FROM " + table + " WHERE id = " + id + "; ";
  // last_insert_rowid() is read when this text runs, so it must follow the INSERT. An UPDATE
  // leaves that value alone, so both statements for an exit routine still find the new row.
  const std::string holders = raiseHolders(table, "last_insert_rowid()");
  if (table == "dbd") {
    return "INSERT INTO dbd (name, qualifier, version, access_method, access_type, vsam) VALUES "
           "('" +
           name + "', 'MAIN', 'V1', 'HDAM', 4, 1); ";
  }
  if (table == "segment") {
    // A child of the segment, or a root, last in its DBD.
    const bool isChild = dice_.chance(60);
    // The new row takes its DBD from the picked segment. Inside the subquery, `s` ranges over all
    // segments while `segment` is the picked one: with positions 1 to 4 in the DBD, the new
    // segment gets 5.
    return "INSERT INTO segment (dbd_id, position, name, parent_id, parent_name, max_bytes) SELECT "
           "dbd_id, (SELECT max(position) + 1 FROM segment s WHERE s.dbd_id = segment.dbd_id), '" +
           name + "', " + (isChild ? "id, name" : "NULL, '0'") + ", 16" + fromRow + holders;
  }
  if (table == "field") {
    return "INSERT INTO field (segment_id, name, bytes, byte_offset, type) SELECT segment_id, '" +
           name + "', 4, 0, 'C'" + fromRow;
  }
  if (table == "exit_routine") {
    // Copying both columns, one of which may be NULL, hangs the new routine on the same holder as
    // the picked one.
    return "INSERT INTO exit_routine (dbd_id, segment_id, name) SELECT dbd_id, segment_id, '" +
           name + "'" + fromRow + holders;
  }
  if (table == "dataset" || table == "area") {
    return "INSERT INTO " + table + " (dbd_id, dd1_name) SELECT dbd_id, '" + name + "'" + fromRow +
           holders;
  }
  if (table == "xdfld") {
    // Of the same target segment, which alone holds it. One that only an INDEX DBD holds has none.
    if (tool_.execAndGet("SELECT segment_id IS NULL FROM xdfld WHERE id = " + id).getInt() != 0) {
      return "";
    }
    return "INSERT INTO xdfld (name, dbd_id, dbd_name, segment_id, segment_name) SELECT '" + name +
           "', dbd_id, dbd_name, segment_id, segment_name" + fromRow;
  }
  if (table == "xdfld_key") {
    // Positions count within one list of one XDFLD, so the maximum is taken over both columns:
    // after positions 1 and 2 the copy gets 3. It names the same field as the picked key.
    return "INSERT INTO xdfld_key (xdfld_id, list, position, field_id, field_name) SELECT "
           "xdfld_id, list, (SELECT max(position) + 1 FROM xdfld_key k WHERE k.xdfld_id = "
           "xdfld_key.xdfld_id AND k.list = xdfld_key.list), field_id, field_name" +
           fromRow + holders;
  }
  if (table == "relationship") {
    // Another child of the same parent: a segment that has no logical parent yet.
    const Id child = oneOf(
        "SELECT id FROM segment WHERE id NOT IN (SELECT child_segment_id FROM relationship WHERE "
        "child_segment_id IS NOT NULL)");
    // Every segment is already a child in some relationship, so the turn is dropped.
    if (child == 0) return "";
    // The join has no condition between child and relationship; the two identities in the WHERE
    // clause narrow it to one row. The names are copied beside the identities, as for the parent.
    return "INSERT INTO relationship (child_dbd_id, child_dbd_name, child_segment_id, "
           "child_segment_name, parent_dbd_id, parent_dbd_name, parent_segment_id, "
           "parent_segment_name) SELECT c.dbd_id, d.full_name, c.id, c.name, r.parent_dbd_id, "
           "r.parent_dbd_name, r.parent_segment_id, r.parent_segment_name FROM segment c JOIN dbd "
           "d "
           "ON d.id = c.dbd_id, relationship r WHERE c.id = " +
           std::to_string(child) + " AND r.id = " + id + "; ";
  }
  if (table == "data_structure") {
    // In the second INSERT last_insert_rowid() still gives the structure, because the values are
    // worked out before the item goes in.
    return "INSERT INTO data_structure (name, qualifier, version) VALUES ('" + name +
           "', 'MAIN', 'V1'); INSERT INTO structure_item (structure_id, position, name, bytes, "
           "byte_offset) VALUES (last_insert_rowid(), 1, 'Their item', 4, 0); ";
  }
  if (table == "structure_item") {
    // The item goes at the end: after items of 4 and 2 bytes its offset is 6, their sum.
    return "INSERT INTO structure_item (structure_id, position, name, bytes, byte_offset) SELECT "
           "structure_id, (SELECT max(position) + 1 FROM structure_item i WHERE i.structure_id = "
           "structure_item.structure_id), 'Their " +
           name +
           "', 2, (SELECT sum(bytes) FROM structure_item i WHERE i.structure_id = "
           "structure_item.structure_id)" +
           fromRow;
  }
  return "INSERT INTO data_element (name, qualifier, version, bytes) VALUES ('" + name +
         "', 'MAIN', 'V1', 6); ";
}

std::string Company::moved(const RowId& row) {
  const auto& [table, identity] = row;
  const std::string id = std::to_string(identity);
  const std::string where = " WHERE id = " + id + "; ";
  const std::string of = " WHERE id = " + id;
  // Built for every table but run only within the queries of otherDbd and otherSegment, which
  // segments and fields use.
  const std::string nameOfRow =
      "(SELECT " + nameColumnOf(table) + " FROM " + table + " WHERE id = " + id + ")";
  // A DBD or a segment that has no row of that name.
  const auto otherDbd = [&](const std::string& children) {
    // Comparing with NULL would match no DBD at all, so a missing holder becomes 0, which no row
    // has. Leaving out DBDs that have a child of the same name keeps the move from making a
    // duplicate.
    return oneOf("SELECT id FROM dbd WHERE id <> ifnull((SELECT dbd_id FROM " + table + of +
                 "), 0) AND NOT EXISTS (SELECT 1 FROM " + children +
                 " c WHERE c.dbd_id = dbd.id AND c.name = " + nameOfRow + ")");
  };
  const auto otherSegment = [&](const std::string& children) {
    return oneOf("SELECT id FROM segment WHERE id <> ifnull((SELECT segment_id FROM " + table + of +
                 "), 0) AND NOT EXISTS (SELECT 1 FROM " + children +
                 " c WHERE c.segment_id = segment.id AND c.name = " + nameOfRow + ")");
  };
  const auto dbdName = [](const std::string& dbd) {
    // `dbd` may be a number or a bracketed subquery, as the moves of XDFLDs and relationships
    // pass.
    return "(SELECT full_name FROM dbd WHERE id = " + dbd + ")";
  };
  // The same text serves twice in a move: before the UPDATE it raises the old holder, after it the
  // new one, because it looks the holder up when it runs.
  const std::string holders = raiseHolders(table, id);

  if (table == "segment") {
    if (dice_.chance(60)) {
      const Id dbd = otherDbd("segment");
      if (dbd == 0) return "";
      // Order matters in the statements that follow: the children are raised while parent_id still
      // leads to them, and only then cut loose. XDFLDs, relationships and related DBDs keep a copy
      // of the segment's DBD, identity and name, so they are rewritten and raised too. In an empty
      // DBD the segment gets position 1.
      const std::string to = std::to_string(dbd);
      // Its children stay behind as roots.
      return holders + raise("segment", "parent_id = " + id) +
             "UPDATE segment SET parent_id = NULL, parent_name = '0' WHERE parent_id = " + id +
             "; UPDATE segment SET dbd_id = " + to +
             ", position = (SELECT ifnull(max(position), 0) + 1 FROM segment WHERE dbd_id = " + to +
             "), parent_id = NULL, parent_name = '0', revision = revision + 1" + where +
             "UPDATE xdfld SET dbd_id = " + to + ", dbd_name = " + dbdName(to) +
             ", revision = revision + 1 WHERE segment_id = " + id +
             "; UPDATE relationship SET child_dbd_id = " + to +
             ", child_dbd_name = " + dbdName(to) +
             ", revision = revision + 1 WHERE child_segment_id = " + id +
             "; UPDATE relationship SET parent_dbd_id = " + to +
             ", parent_dbd_name = " + dbdName(to) +
             ", revision = revision + 1 WHERE parent_segment_id = " + id +
             "; UPDATE dbd SET related_dbd_id = " + to + ", related_dbd_name = " + dbdName(to) +
             ", revision = revision + 1 WHERE related_segment_id = " + id + "; " + holders;
    }
    // Under another root of its DBD, which cannot be below it.
    const Id parent = oneOf("SELECT id FROM segment WHERE parent_id IS NULL AND id <> " + id +
                            " AND dbd_id = (SELECT dbd_id FROM segment" + of + ")");
    if (parent == 0) return "";
    const std::string to = std::to_string(parent);
    // The DBD stays the same, so raising it once is enough.
    return "UPDATE segment SET parent_id = " + to +
           ", parent_name = (SELECT name FROM segment "
           "WHERE id = " +
           to + "), revision = revision + 1" + where + holders;
  }
  if (table == "field") {
    const Id segment = otherSegment("field");
    if (segment == 0) return "";
    // Field names must be unique in the new segment, which otherSegment has seen to. The keys that
    // name the field stay, and their XDFLDs are raised.
    return raiseReferrers(table, id) + "UPDATE field SET segment_id = " + std::to_string(segment) +
           ", revision = revision + 1" + where;
  }
  if (table == "exit_routine") {
    const bool toDbd = dice_.chance(30);
    const Id holder = oneOf(toDbd ? "SELECT id FROM dbd" : "SELECT id FROM segment");
    const std::string to = std::to_string(holder);
    // Exactly one of the two columns is set and the other becomes NULL. Moving routine 5 from
    // segment 3 to DBD 2 raises segment 3 through the first `holders` and DBD 2 through the
    // second.
    return holders + "UPDATE exit_routine SET dbd_id = " + (toDbd ? to : "NULL") +
           ", segment_id = " + (toDbd ? "NULL" : to) + ", revision = revision + 1" + where +
           holders;
  }
  if (table == "dataset" || table == "area") {
    const Id dbd = oneOf("SELECT id FROM dbd WHERE id <> (SELECT dbd_id FROM " + table + of + ")");
    if (dbd == 0) return "";
    std::string sql = holders;
    if (table == "dataset") {
      // Segments that use the dataset stay in the old DBD, so they lose the reference. They are
      // raised first, because afterwards dataset_id no longer finds them.
      sql += raise("segment", "dataset_id = " + id) +
             "UPDATE segment SET dataset_id = NULL WHERE dataset_id = " + id + "; ";
    }
    return sql + "UPDATE " + table + " SET dbd_id = " + std::to_string(dbd) +
           ", revision = revision + 1" + where + holders;
  }
  if (table == "xdfld") {
    const Id segment = oneOf(
        "SELECT id FROM segment WHERE id <> ifnull((SELECT segment_id FROM xdfld" + of + "), 0)");
    if (segment == 0) return "";
    const std::string to = std::to_string(segment);
    // Ends with the bracket that each use opens, as in "(SELECT name" + ofSegment.
    const std::string ofSegment = " FROM segment WHERE id = " + to + ")";
    // Its index DBD follows, so that the two ends agree.
    return "UPDATE xdfld SET segment_id = " + to + ", segment_name = (SELECT name" + ofSegment +
           ", dbd_id = (SELECT dbd_id" + ofSegment +
           ", dbd_name = " + dbdName("(SELECT dbd_id" + ofSegment) + ", revision = revision + 1" +
           where +
           "UPDATE dbd SET related_dbd_id = x.dbd_id, related_dbd_name = x.dbd_name, "
           "related_segment_id = x.segment_id, related_segment_name = x.segment_name, revision = "
           "dbd.revision + 1 FROM xdfld x WHERE x.id = " +
           id + " AND dbd.id = x.index_dbd_id; ";
  }
  if (table == "xdfld_key") {
    const Id xdfld =
        oneOf("SELECT id FROM xdfld WHERE id <> (SELECT xdfld_id FROM xdfld_key" + of + ")");
    if (xdfld == 0) return "";
    const std::string to = std::to_string(xdfld);
    // The key goes to the end of the list of the same kind in the other XDFLD, at position 1 if
    // that list is empty. It has no revision, so the old and the new XDFLD are raised around the
    // UPDATE.
    return holders + "UPDATE xdfld_key SET xdfld_id = " + to +
           ", position = (SELECT ifnull(max(position), 0) + 1 FROM xdfld_key k WHERE k.xdfld_id "
           "= " +
           to + " AND k.list = xdfld_key.list)" + where + holders;
  }
  if (table == "relationship") {
    const Id parent = oneOf("SELECT id FROM segment");
    if (parent == 0) return "";
    const std::string to = std::to_string(parent);
    const std::string ofParent = " FROM segment WHERE id = " + to + ")";
    // The four parent columns are taken from one segment so that identities and names agree. The
    // child's end is left as it is.
    return "UPDATE relationship SET parent_segment_id = " + to +
           ", parent_segment_name = (SELECT name" + ofParent + ", parent_dbd_id = (SELECT dbd_id" +
           ofParent + ", parent_dbd_name = " + dbdName("(SELECT dbd_id" + ofParent) +
           ", revision = revision + 1" + where;
  }
  if (table == "structure_item") {
    const Id structure =
        oneOf("SELECT id FROM data_structure WHERE id <> (SELECT structure_id FROM structure_item" +
              of + ")");
    if (structure == 0) return "";
    const std::string to = std::to_string(structure);
    // The item becomes the last of the other structure, or its first at position 1. No revision is
    // involved, since neither items nor structures carry one here.
    return "UPDATE structure_item SET structure_id = " + to +
           ", position = (SELECT ifnull(max(position), 0) + 1 FROM structure_item i WHERE "
           "i.structure_id = " +
           to + ")" + where;
  }
  // A DBD, a structure or an element has no holder.
  return statementFor(row, "change");
}

std::string Company::removed(const RowId& row) {
  const auto& [table, identity] = row;
  // A DBD takes all that it holds along, so it goes seldom.
  if (table == "dbd" && !dice_.chance(20)) return statementFor(row, "change");
  const std::string id = std::to_string(identity);
  // An XDFLD without a target segment is reached through its INDEX DBD alone, and goes with it.
  const std::string held =
      table == "dbd" ? "DELETE FROM xdfld WHERE index_dbd_id = " + id + " AND segment_id IS NULL; "
                     : "";
  // The DELETE must come last: the raises find holders through the row itself and referrers
  // through columns that its deletion sets to NULL.
  return raiseHolders(table, id) + raiseReferrers(table, id) + held + "DELETE FROM " + table +
         " WHERE id = " + id + "; ";
}

std::vector<Id> Company::ids(const std::string& query) {
  std::vector<Id> found;
  // SQLite promises no order without ORDER BY, and a fixed one lets the same throw of the dice
  // choose the same row again. The query passed in must therefore end where this clause can
  // follow, without an ORDER BY or a semicolon.
  SQLite::Statement statement(tool_, query + " ORDER BY 1");
  while (statement.executeStep()) found.push_back(statement.getColumn(0).getInt64());
  return found;
}

Id Company::oneOf(const std::string& query) {
  const std::vector<Id> found = ids(query);
  // Callers take 0 to mean that nothing fits and give up the turn, so the dice are not asked to
  // choose from an empty list.
  return found.empty() ? 0 : dice_.oneOf(found);
}

// Gives THEIR1, THEIR2 and so on to THEIR999, then THEIR0 and THEIR1 again, so a name has at most
// eight characters and can come back after a thousand. Holding only letters and digits, it can be
// put between quotes in the SQL as it is.
std::string Company::freshName() { return "THEIR" + std::to_string(++names_ % 1000); }

}  // namespace random_user
