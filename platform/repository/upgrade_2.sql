-- Schema version 2: the rows that go with a segment carry the file's change count. A new file runs
-- schema.sql and then this, so that a new and an upgraded file hold the same text.
--
-- The count is the sequence that SQLite keeps for change_count, which holds no rows: counting writes
-- no row of ours. A store of the notebooks raises it once and stamps its rows with it. These
-- triggers stamp what anyone else writes, whether or not that raises the revision. A write that only
-- sets references stamps nothing: what a reference means and shows changes with its target, when
-- the triggers carry a new name or a deletion leaves it null. A row's owner is no such reference.
-- The count starts above the 0 of a row that nobody has stamped.

CREATE TABLE change_count (id INTEGER PRIMARY KEY AUTOINCREMENT) STRICT;
INSERT INTO sqlite_sequence (name, seq) VALUES ('change_count', 1);

ALTER TABLE field ADD COLUMN stamp INTEGER NOT NULL DEFAULT 0;
ALTER TABLE exit_routine ADD COLUMN stamp INTEGER NOT NULL DEFAULT 0;
ALTER TABLE xdfld ADD COLUMN stamp INTEGER NOT NULL DEFAULT 0;
ALTER TABLE relationship ADD COLUMN stamp INTEGER NOT NULL DEFAULT 0;

CREATE TRIGGER field_inserted AFTER INSERT ON field
WHEN NEW.stamp IS NOT (SELECT seq FROM sqlite_sequence WHERE name = 'change_count') BEGIN
  UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'change_count';
  UPDATE field SET stamp = (SELECT seq FROM sqlite_sequence WHERE name = 'change_count')
   WHERE id = NEW.id;
END;

CREATE TRIGGER field_changed
AFTER UPDATE OF id, revision, segment_id, name, component, inherited_value1, inherited_value2,
                sequence_field, multiple_sequence, bytes, byte_offset, type ON field
WHEN NEW.stamp IS OLD.stamp
  OR NEW.stamp IS NOT (SELECT seq FROM sqlite_sequence WHERE name = 'change_count') BEGIN
  UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'change_count';
  UPDATE field SET stamp = (SELECT seq FROM sqlite_sequence WHERE name = 'change_count')
   WHERE id = NEW.id;
END;

CREATE TRIGGER exit_inserted AFTER INSERT ON exit_routine
WHEN NEW.stamp IS NOT (SELECT seq FROM sqlite_sequence WHERE name = 'change_count') BEGIN
  UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'change_count';
  UPDATE exit_routine SET stamp = (SELECT seq FROM sqlite_sequence WHERE name = 'change_count')
   WHERE id = NEW.id;
END;

CREATE TRIGGER exit_changed
AFTER UPDATE OF id, revision, dbd_id, segment_id, name, with_key, with_data, with_path, with_log,
                with_cascade, cascade_key, cascade_data, cascade_path ON exit_routine
WHEN NEW.stamp IS OLD.stamp
  OR NEW.stamp IS NOT (SELECT seq FROM sqlite_sequence WHERE name = 'change_count') BEGIN
  UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'change_count';
  UPDATE exit_routine SET stamp = (SELECT seq FROM sqlite_sequence WHERE name = 'change_count')
   WHERE id = NEW.id;
END;

CREATE TRIGGER xdfld_inserted AFTER INSERT ON xdfld
WHEN NEW.stamp IS NOT (SELECT seq FROM sqlite_sequence WHERE name = 'change_count') BEGIN
  UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'change_count';
  UPDATE xdfld SET stamp = (SELECT seq FROM sqlite_sequence WHERE name = 'change_count')
   WHERE id = NEW.id;
END;

CREATE TRIGGER xdfld_changed
AFTER UPDATE OF id, revision, name, segment_id, symbolic_pointer, exit_routine, first_value,
                second_value ON xdfld
WHEN NEW.stamp IS OLD.stamp
  OR NEW.stamp IS NOT (SELECT seq FROM sqlite_sequence WHERE name = 'change_count') BEGIN
  UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'change_count';
  UPDATE xdfld SET stamp = (SELECT seq FROM sqlite_sequence WHERE name = 'change_count')
   WHERE id = NEW.id;
END;

CREATE TRIGGER relationship_inserted AFTER INSERT ON relationship
WHEN NEW.stamp IS NOT (SELECT seq FROM sqlite_sequence WHERE name = 'change_count') BEGIN
  UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'change_count';
  UPDATE relationship SET stamp = (SELECT seq FROM sqlite_sequence WHERE name = 'change_count')
   WHERE id = NEW.id;
END;

CREATE TRIGGER relationship_changed
AFTER UPDATE OF id, revision, child_segment_id, parent_segment_id, paired, key_storage,
                twin_pointers, logical_parent_pointer, counter, pointer_kind, insert_position
ON relationship
WHEN NEW.stamp IS OLD.stamp
  OR NEW.stamp IS NOT (SELECT seq FROM sqlite_sequence WHERE name = 'change_count') BEGIN
  UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = 'change_count';
  UPDATE relationship SET stamp = (SELECT seq FROM sqlite_sequence WHERE name = 'change_count')
   WHERE id = NEW.id;
END;
