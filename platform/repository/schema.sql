-- The repository as schema version 1 had it; the upgrade steps take it further. docs/repository.md
-- describes it.
--
-- A reference is two columns: x_id says what is meant, and x_name what it is called. The triggers
-- at the end carry a new name to every reference. When the thing goes, its name stays behind.

CREATE TABLE setting (
  id    INTEGER PRIMARY KEY,
  name  TEXT NOT NULL UNIQUE,
  value TEXT NOT NULL
) STRICT;
INSERT INTO setting (name, value) VALUES ('default_version', 'V1'), ('default_qualifier', 'MAIN');

-- Shared objects, which other tools fill in ------------------------------------------------------

CREATE TABLE data_structure (
  id        INTEGER PRIMARY KEY AUTOINCREMENT,
  name      TEXT NOT NULL COLLATE NOCASE,
  qualifier TEXT NOT NULL DEFAULT '',
  version   TEXT NOT NULL,
  full_name TEXT AS (name || '<' || qualifier || ':' || version || '>'),
  UNIQUE (name, version, qualifier)
) STRICT;

CREATE TABLE structure_item (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  structure_id INTEGER NOT NULL REFERENCES data_structure ON DELETE CASCADE,
  position     INTEGER NOT NULL,
  name         TEXT NOT NULL,
  bytes        INTEGER NOT NULL,
  byte_offset  INTEGER NOT NULL,
  type         TEXT NOT NULL DEFAULT 'C',
  UNIQUE (structure_id, position)
) STRICT;

CREATE TABLE data_element (
  id        INTEGER PRIMARY KEY AUTOINCREMENT,
  name      TEXT NOT NULL COLLATE NOCASE,
  qualifier TEXT NOT NULL DEFAULT '',
  version   TEXT NOT NULL,
  full_name TEXT AS (name || '<' || qualifier || ':' || version || '>'),
  bytes     INTEGER NOT NULL,
  type      TEXT NOT NULL DEFAULT 'C',
  UNIQUE (name, version, qualifier)
) STRICT;

-- What the notebooks edit -----------------------------------------------------------------------

CREATE TABLE dbd (
  id                   INTEGER PRIMARY KEY AUTOINCREMENT,
  revision             INTEGER NOT NULL DEFAULT 0,
  name                 TEXT NOT NULL COLLATE NOCASE,
  qualifier            TEXT NOT NULL DEFAULT '',
  version              TEXT NOT NULL,
  full_name            TEXT AS (name || '<' || qualifier || ':' || version || '>'),
  component            TEXT NOT NULL DEFAULT '',
  inherited_value1     TEXT NOT NULL DEFAULT '',
  inherited_value2     TEXT NOT NULL DEFAULT '',
  access_method        TEXT NOT NULL DEFAULT '',
  access_type          INTEGER NOT NULL DEFAULT 0,
  vsam                 INTEGER NOT NULL DEFAULT 0,
  vsam_option          INTEGER NOT NULL DEFAULT 0,
  version_string       TEXT NOT NULL DEFAULT '',
  randomizer_name      TEXT NOT NULL DEFAULT '',
  root_anchor_points   INTEGER NOT NULL DEFAULT 0,
  max_relative_block   INTEGER NOT NULL DEFAULT 0,
  root_area_bytes      INTEGER NOT NULL DEFAULT 0,
  dedb_numeric_option  INTEGER NOT NULL DEFAULT 0,
  dedb_flag_option     INTEGER NOT NULL DEFAULT 0,
  rel_keyword          TEXT NOT NULL DEFAULT '',
  rel_field_name       TEXT NOT NULL DEFAULT '',
  related_dbd_id       INTEGER REFERENCES dbd ON DELETE SET NULL,
  related_dbd_name     TEXT NOT NULL DEFAULT '',
  related_segment_id   INTEGER REFERENCES segment ON DELETE SET NULL,
  related_segment_name TEXT NOT NULL DEFAULT '',
  primary_index        INTEGER NOT NULL DEFAULT 0,
  index_option_a       INTEGER NOT NULL DEFAULT 0,
  index_option_b       INTEGER NOT NULL DEFAULT 0,
  index_field_name     TEXT NOT NULL DEFAULT '',
  UNIQUE (name, version)
) STRICT;

CREATE TABLE dataset (
  id                   INTEGER PRIMARY KEY AUTOINCREMENT,
  revision             INTEGER NOT NULL DEFAULT 0,
  dbd_id               INTEGER NOT NULL REFERENCES dbd ON DELETE CASCADE,
  dd1_name             TEXT NOT NULL DEFAULT '',
  dd2_name             TEXT NOT NULL DEFAULT '',
  group_name           TEXT NOT NULL DEFAULT '',
  known_as             TEXT AS (iif(group_name = '', dd1_name, group_name)),
  device               TEXT NOT NULL DEFAULT '',
  size1                INTEGER NOT NULL DEFAULT 0,
  size2                INTEGER NOT NULL DEFAULT 0,
  record1              INTEGER NOT NULL DEFAULT 0,
  record2              INTEGER NOT NULL DEFAULT 0,
  block1               INTEGER NOT NULL DEFAULT 0,
  block2               INTEGER NOT NULL DEFAULT 0,
  record_format        TEXT NOT NULL DEFAULT '',
  scan                 TEXT NOT NULL DEFAULT '',
  free_block_frequency TEXT NOT NULL DEFAULT '',
  free_space_percent   TEXT NOT NULL DEFAULT '',
  search_algorithm     TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE area (
  id            INTEGER PRIMARY KEY AUTOINCREMENT,
  revision      INTEGER NOT NULL DEFAULT 0,
  dbd_id        INTEGER NOT NULL REFERENCES dbd ON DELETE CASCADE,
  dd1_name      TEXT NOT NULL DEFAULT '',
  device        TEXT NOT NULL DEFAULT '',
  size          INTEGER NOT NULL DEFAULT 0,
  uow_number    INTEGER NOT NULL DEFAULT 0,
  uow_overflow  INTEGER NOT NULL DEFAULT 0,
  root_number   INTEGER NOT NULL DEFAULT 0,
  root_overflow INTEGER NOT NULL DEFAULT 0
) STRICT;

CREATE TABLE segment (
  id                   INTEGER PRIMARY KEY AUTOINCREMENT,
  revision             INTEGER NOT NULL DEFAULT 0,
  dbd_id               INTEGER NOT NULL REFERENCES dbd ON DELETE CASCADE,
  position             INTEGER NOT NULL DEFAULT 0,
  name                 TEXT NOT NULL,
  component            TEXT NOT NULL DEFAULT '',
  inherited_value1     TEXT NOT NULL DEFAULT '',
  inherited_value2     TEXT NOT NULL DEFAULT '',
  parent_id            INTEGER REFERENCES segment ON DELETE SET NULL,
  parent_name          TEXT NOT NULL DEFAULT '',
  parent_pointer       TEXT NOT NULL DEFAULT '',
  pointer_options      TEXT NOT NULL DEFAULT '',
  dataset_id           INTEGER REFERENCES dataset ON DELETE SET NULL,
  dataset_name         TEXT NOT NULL DEFAULT '',
  insert_rule          TEXT NOT NULL DEFAULT '',
  delete_rule          TEXT NOT NULL DEFAULT '',
  replace_rule         TEXT NOT NULL DEFAULT '',
  insert_position      TEXT NOT NULL DEFAULT '',
  max_bytes            INTEGER NOT NULL DEFAULT 0,
  min_bytes            INTEGER NOT NULL DEFAULT 0,
  frequency            TEXT NOT NULL DEFAULT '',
  direct_dependent     INTEGER NOT NULL DEFAULT 0,
  subset_pointers      TEXT NOT NULL DEFAULT '',
  exit_option          INTEGER NOT NULL DEFAULT 0,
  routine_name         TEXT NOT NULL DEFAULT '',
  routine_option1      INTEGER NOT NULL DEFAULT 0,
  routine_option2      INTEGER NOT NULL DEFAULT 0,
  structure_id         INTEGER REFERENCES data_structure ON DELETE SET NULL,
  structure_name       TEXT NOT NULL DEFAULT '',
  source1_dbd_id       INTEGER REFERENCES dbd ON DELETE SET NULL,
  source1_dbd_name     TEXT NOT NULL DEFAULT '',
  source1_segment_id   INTEGER REFERENCES segment ON DELETE SET NULL,
  source1_segment_name TEXT NOT NULL DEFAULT '',
  source1_data         INTEGER NOT NULL DEFAULT 0,
  concatenated         INTEGER NOT NULL DEFAULT 0,
  source2_dbd_id       INTEGER REFERENCES dbd ON DELETE SET NULL,
  source2_dbd_name     TEXT NOT NULL DEFAULT '',
  source2_segment_id   INTEGER REFERENCES segment ON DELETE SET NULL,
  source2_segment_name TEXT NOT NULL DEFAULT '',
  source2_data         INTEGER NOT NULL DEFAULT 0,
  UNIQUE (dbd_id, name)
) STRICT;

CREATE TABLE exit_routine (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  revision     INTEGER NOT NULL DEFAULT 0,
  dbd_id       INTEGER REFERENCES dbd ON DELETE CASCADE,
  segment_id   INTEGER REFERENCES segment ON DELETE CASCADE,
  name         TEXT NOT NULL DEFAULT '',
  with_key     INTEGER NOT NULL DEFAULT 0,
  with_data    INTEGER NOT NULL DEFAULT 0,
  with_path    INTEGER NOT NULL DEFAULT 0,
  with_log     INTEGER NOT NULL DEFAULT 0,
  with_cascade INTEGER NOT NULL DEFAULT 0,
  cascade_key  INTEGER NOT NULL DEFAULT 0,
  cascade_data INTEGER NOT NULL DEFAULT 0,
  cascade_path INTEGER NOT NULL DEFAULT 0,
  CHECK ((dbd_id IS NULL) <> (segment_id IS NULL))
) STRICT;

CREATE TABLE field (
  id                INTEGER PRIMARY KEY AUTOINCREMENT,
  revision          INTEGER NOT NULL DEFAULT 0,
  segment_id        INTEGER NOT NULL REFERENCES segment ON DELETE CASCADE,
  name              TEXT NOT NULL,
  component         TEXT NOT NULL DEFAULT '',
  inherited_value1  TEXT NOT NULL DEFAULT '',
  inherited_value2  TEXT NOT NULL DEFAULT '',
  sequence_field    INTEGER NOT NULL DEFAULT 0,
  multiple_sequence INTEGER NOT NULL DEFAULT 0,
  item_id           INTEGER REFERENCES structure_item ON DELETE SET NULL,
  item_name         TEXT NOT NULL DEFAULT '',
  bytes             INTEGER,
  byte_offset       INTEGER,
  type              TEXT,
  element_id        INTEGER REFERENCES data_element ON DELETE SET NULL,
  element_name      TEXT NOT NULL DEFAULT '',
  UNIQUE (segment_id, name)
) STRICT;

CREATE TABLE relationship (
  id                     INTEGER PRIMARY KEY AUTOINCREMENT,
  revision               INTEGER NOT NULL DEFAULT 0,
  child_dbd_id           INTEGER REFERENCES dbd ON DELETE SET NULL,
  child_dbd_name         TEXT NOT NULL DEFAULT '',
  child_segment_id       INTEGER UNIQUE REFERENCES segment ON DELETE CASCADE,
  child_segment_name     TEXT NOT NULL DEFAULT '',
  parent_dbd_id          INTEGER REFERENCES dbd ON DELETE SET NULL,
  parent_dbd_name        TEXT NOT NULL DEFAULT '',
  parent_segment_id      INTEGER REFERENCES segment ON DELETE CASCADE,
  parent_segment_name    TEXT NOT NULL DEFAULT '',
  pair_segment_id        INTEGER REFERENCES segment ON DELETE SET NULL,
  pair_segment_name      TEXT NOT NULL DEFAULT '',
  paired                 INTEGER NOT NULL DEFAULT 0,
  key_storage            INTEGER NOT NULL DEFAULT 0,
  twin_pointers          INTEGER NOT NULL DEFAULT 2,
  logical_parent_pointer INTEGER NOT NULL DEFAULT 0,
  counter                INTEGER NOT NULL DEFAULT 0,
  pointer_kind           TEXT NOT NULL DEFAULT '',
  insert_position        TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE xdfld (
  id                  INTEGER PRIMARY KEY AUTOINCREMENT,
  revision            INTEGER NOT NULL DEFAULT 0,
  name                TEXT NOT NULL,
  dbd_id              INTEGER REFERENCES dbd ON DELETE SET NULL,
  dbd_name            TEXT NOT NULL DEFAULT '',
  segment_id          INTEGER REFERENCES segment ON DELETE CASCADE,
  segment_name        TEXT NOT NULL DEFAULT '',
  index_dbd_id        INTEGER UNIQUE REFERENCES dbd ON DELETE SET NULL,
  index_dbd_name      TEXT NOT NULL DEFAULT '',
  index_segment_id    INTEGER REFERENCES segment ON DELETE SET NULL,
  index_segment_name  TEXT NOT NULL DEFAULT '',
  source_segment_id   INTEGER REFERENCES segment ON DELETE SET NULL,
  source_segment_name TEXT NOT NULL DEFAULT '',
  symbolic_pointer    INTEGER NOT NULL DEFAULT 0,
  exit_routine        TEXT NOT NULL DEFAULT '',
  first_value         TEXT NOT NULL DEFAULT '',
  second_value        TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE xdfld_key (
  id         INTEGER PRIMARY KEY,
  xdfld_id   INTEGER NOT NULL REFERENCES xdfld ON DELETE CASCADE,
  list       TEXT NOT NULL CHECK (list IN ('SRCH', 'SUBSEQ', 'DDATA')),
  position   INTEGER NOT NULL,
  field_id   INTEGER REFERENCES field ON DELETE SET NULL,
  field_name TEXT NOT NULL,
  UNIQUE (xdfld_id, list, position)
) STRICT;

-- Every foreign key has an index, so that a deletion or a new name costs what it touches ----------

CREATE INDEX dataset_of_dbd ON dataset (dbd_id);
CREATE INDEX area_of_dbd ON area (dbd_id);
CREATE INDEX exit_of_dbd ON exit_routine (dbd_id);
CREATE INDEX exit_of_segment ON exit_routine (segment_id);
CREATE INDEX dbd_by_related_dbd ON dbd (related_dbd_id);
CREATE INDEX dbd_by_related_segment ON dbd (related_segment_id);
CREATE INDEX segment_by_parent ON segment (parent_id);
CREATE INDEX segment_by_dataset ON segment (dataset_id);
CREATE INDEX segment_by_structure ON segment (structure_id);
CREATE INDEX segment_by_source1_dbd ON segment (source1_dbd_id);
CREATE INDEX segment_by_source1_segment ON segment (source1_segment_id);
CREATE INDEX segment_by_source2_dbd ON segment (source2_dbd_id);
CREATE INDEX segment_by_source2_segment ON segment (source2_segment_id);
CREATE INDEX field_by_item ON field (item_id) WHERE item_id IS NOT NULL;
CREATE INDEX field_by_element ON field (element_id) WHERE element_id IS NOT NULL;
CREATE INDEX relationship_by_child_dbd ON relationship (child_dbd_id);
CREATE INDEX relationship_by_parent_dbd ON relationship (parent_dbd_id);
CREATE INDEX relationship_by_parent_segment ON relationship (parent_segment_id);
CREATE INDEX relationship_by_pair_segment ON relationship (pair_segment_id);
CREATE INDEX xdfld_by_dbd ON xdfld (dbd_id);
CREATE INDEX xdfld_by_segment ON xdfld (segment_id);
CREATE INDEX xdfld_by_index_segment ON xdfld (index_segment_id);
CREATE INDEX xdfld_by_source_segment ON xdfld (source_segment_id);
CREATE INDEX xdfld_key_by_field ON xdfld_key (field_id);

-- A store looks for what a reference means by its full name.
CREATE INDEX dbd_by_full_name ON dbd (full_name);
CREATE INDEX structure_by_full_name ON data_structure (full_name);

-- A new name shows everywhere ---------------------------------------------------------------------

CREATE TRIGGER dbd_renamed AFTER UPDATE OF name, qualifier, version ON dbd BEGIN
  UPDATE dbd SET related_dbd_name = NEW.full_name WHERE related_dbd_id = NEW.id;
  UPDATE segment SET source1_dbd_name = NEW.full_name WHERE source1_dbd_id = NEW.id;
  UPDATE segment SET source2_dbd_name = NEW.full_name WHERE source2_dbd_id = NEW.id;
  UPDATE relationship SET child_dbd_name = NEW.full_name WHERE child_dbd_id = NEW.id;
  UPDATE relationship SET parent_dbd_name = NEW.full_name WHERE parent_dbd_id = NEW.id;
  UPDATE xdfld SET dbd_name = NEW.full_name WHERE dbd_id = NEW.id;
  UPDATE xdfld SET index_dbd_name = NEW.full_name WHERE index_dbd_id = NEW.id;
END;

CREATE TRIGGER segment_renamed AFTER UPDATE OF name ON segment BEGIN
  UPDATE dbd SET related_segment_name = NEW.name WHERE related_segment_id = NEW.id;
  UPDATE segment SET parent_name = NEW.name WHERE parent_id = NEW.id;
  UPDATE segment SET source1_segment_name = NEW.name WHERE source1_segment_id = NEW.id;
  UPDATE segment SET source2_segment_name = NEW.name WHERE source2_segment_id = NEW.id;
  UPDATE relationship SET child_segment_name = NEW.name WHERE child_segment_id = NEW.id;
  UPDATE relationship SET parent_segment_name = NEW.name WHERE parent_segment_id = NEW.id;
  UPDATE relationship SET pair_segment_name = NEW.name WHERE pair_segment_id = NEW.id;
  UPDATE xdfld SET segment_name = NEW.name WHERE segment_id = NEW.id;
  UPDATE xdfld SET index_segment_name = NEW.name WHERE index_segment_id = NEW.id;
  UPDATE xdfld SET source_segment_name = NEW.name WHERE source_segment_id = NEW.id;
END;

CREATE TRIGGER dataset_renamed AFTER UPDATE OF group_name, dd1_name ON dataset BEGIN
  UPDATE segment SET dataset_name = NEW.known_as WHERE dataset_id = NEW.id;
END;

CREATE TRIGGER field_renamed AFTER UPDATE OF name ON field BEGIN
  UPDATE xdfld_key SET field_name = NEW.name WHERE field_id = NEW.id;
END;

CREATE TRIGGER structure_renamed AFTER UPDATE OF name, qualifier, version ON data_structure BEGIN
  UPDATE segment SET structure_name = NEW.full_name WHERE structure_id = NEW.id;
END;

CREATE TRIGGER element_renamed AFTER UPDATE OF name, qualifier, version ON data_element BEGIN
  UPDATE field SET element_name = NEW.full_name WHERE element_id = NEW.id;
END;

-- A field keeps a copy of its item's values, for the day that the item goes.
CREATE TRIGGER item_changed AFTER UPDATE ON structure_item BEGIN
  UPDATE field SET item_name = NEW.name, bytes = NEW.bytes, byte_offset = NEW.byte_offset,
                   type = NEW.type
   WHERE item_id = NEW.id;
END;

CREATE TRIGGER element_changed AFTER UPDATE OF bytes, type ON data_element BEGIN
  UPDATE field SET bytes = NEW.bytes, type = NEW.type WHERE element_id = NEW.id;
END;
