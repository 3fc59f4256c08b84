-- The sample: the databases of a made-up lending library, one or more of every access type.

INSERT INTO data_structure (id, name, qualifier, version) VALUES
  (1, 'ADDRESS', 'MAIN', 'V1'), (2, 'BOOKREC', 'MAIN', 'V1'), (3, 'PAYMENT', 'MAIN', 'V1');

INSERT INTO structure_item (id, structure_id, position, name, bytes, byte_offset, type) VALUES
  (1, 1, 1, 'STREET', 40, 0, 'C'), (2, 1, 2, 'TOWN', 30, 40, 'C'), (3, 1, 3, 'POSTCODE', 10, 70, 'C'),
  (4, 2, 1, 'BOOKNO', 8, 0, 'C'), (5, 2, 2, 'TITLE', 60, 8, 'C'), (6, 2, 3, 'AUTHOR', 40, 68, 'C'),
  (7, 2, 4, 'PAGES', 4, 108, 'F'),
  (8, 3, 1, 'PaymentDate', 8, 0, 'C'), (9, 3, 2, 'PaymentDue', 8, 8, 'C'),
  (10, 3, 3, 'Amount', 4, 16, 'P');

INSERT INTO data_element (id, name, qualifier, version, bytes, type) VALUES
  (1, 'CARDNO', 'MAIN', 'V1', 10, 'C'), (2, 'DATE', 'MAIN', 'V1', 8, 'C'),
  (3, 'MONEY', 'MAIN', 'V1', 6, 'P'), (4, 'TALLY', 'MAIN', 'V1', 2, 'H');

INSERT INTO dbd (id, name, qualifier, version, access_method, access_type, vsam, version_string) VALUES
  (1, 'MEMBERS', 'MAIN', 'V1', 'HDAM', 4, 1, 'Members and their loans'),
  (2, 'BOOKS', 'MAIN', 'V1', 'HIDAM', 5, 1, 'The catalogue'),
  (3, 'BOOKSIX', 'MAIN', 'V1', 'INDEX', 7, 1, 'Primary index of the catalogue'),
  (4, 'NAMEIX', 'MAIN', 'V1', 'INDEX', 7, 1, 'Members by surname'),
  (5, 'LENDING', 'MAIN', 'V1', 'LOGICAL', 2, 0, 'Members with the books that they have'),
  (6, 'BRANCHES', 'MAIN', 'V1', 'HISAM', 6, 1, 'Branches and their staff'),
  (7, 'ARCHIVE', 'MAIN', 'V1', 'HSAM', 9, 0, 'Loans of past years'),
  (8, 'GATELOG', 'MAIN', 'V1', 'SHSAM', 10, 0, 'Visitors by day'),
  (9, 'GENRES', 'MAIN', 'V1', 'SHISAM', 11, 1, 'Shelf marks'),
  (10, 'FEES', 'MAIN', 'V1', 'DEDB', 3, 0, 'Fees and payments'),
  (11, 'LETTERS', 'MAIN', 'V1', 'GSAM', 8, 1, 'Reminders to print'),
  (12, 'DESKS', 'MAIN', 'V1', 'MSDB', 1, 0, 'The state of each desk');

INSERT INTO dataset (id, dbd_id, dd1_name, group_name, device, size1, scan, free_block_frequency,
                     free_space_percent, search_algorithm) VALUES
  (1, 1, 'MEMBDD', 'MEMBGRP', 'DISK01', 4096, '3', '10', '15', '1'),
  (2, 1, 'LOANDD', 'LOANGRP', 'DISK02', 8192, '3', '', '', ''),
  (3, 2, 'BOOKDD', 'BOOKGRP', 'DISK01', 4096, '', '', '20', '2');

INSERT INTO dataset (dbd_id, dd1_name, dd2_name, device, size1, size2, record1, record2, block1,
                     record_format) VALUES
  (3, 'BOOKIXDD', '', 'DISK03', 2048, 0, 14, 0, 0, ''),
  (4, 'NAMEIXDD', 'NAMEOVDD', 'DISK03', 2048, 2048, 46, 46, 0, ''),
  (6, 'BRANCHDD', 'BRANOVDD', 'DISK04', 4096, 4096, 200, 400, 0, ''),
  (7, 'ARCHIN', 'ARCHOUT', 'TAPE1', 0, 0, 800, 800, 0, ''),
  (8, 'GATEIN', 'GATEOUT', 'TAPE2', 0, 0, 80, 80, 0, ''),
  (9, 'GENREDD', '', 'DISK05', 1024, 0, 48, 0, 0, ''),
  (11, 'LETTRIN', 'LETTROUT', '', 0, 0, 132, 0, 10, 'FB');

INSERT INTO area (dbd_id, dd1_name, device, size, uow_number, uow_overflow, root_number,
                  root_overflow) VALUES
  (10, 'FEENORTH', 'DISK06', 4096, 20, 4, 100, 10), (10, 'FEESOUTH', 'DISK07', 4096, 20, 4, 60, 6);

INSERT INTO segment (id, dbd_id, position, name, parent_id, parent_name, max_bytes, frequency) VALUES
  (1, 1, 1, 'MEMBER', NULL, '0', 60, ''),
  (2, 1, 2, 'HOME', 1, 'MEMBER', 80, ''),
  (3, 1, 3, 'LOAN', 1, 'MEMBER', 24, ''),
  (4, 1, 4, 'REMINDER', 3, 'LOAN', 14, ''),
  (5, 2, 1, 'BOOK', NULL, '0', 112, ''),
  (6, 2, 2, 'COPY', 5, 'BOOK', 12, ''),
  (7, 3, 1, 'BOOKKEY', NULL, '', 8, ''),
  (8, 4, 1, 'NAMEKEY', NULL, '', 40, ''),
  (9, 5, 1, 'READER', NULL, '0', 0, ''),
  (10, 5, 2, 'BORROWED', 9, 'READER', 0, ''),
  (11, 6, 1, 'BRANCH', NULL, '0', 120, '12'),
  (12, 6, 2, 'STAFF', 11, 'BRANCH', 64, '7.5'),
  (13, 7, 1, 'YEAR', NULL, '0', 8, '30'),
  (14, 7, 2, 'OLDLOAN', 13, 'YEAR', 32, '90000'),
  (15, 8, 1, 'VISITS', NULL, '', 16, '365'),
  (16, 9, 1, 'GENRE', NULL, '', 48, '80'),
  (17, 10, 1, 'ACCOUNT', NULL, '0', 40, ''),
  (18, 10, 2, 'PAID', 17, 'ACCOUNT', 24, ''),
  (19, 12, 1, 'DESK', NULL, '', 32, '');

UPDATE segment SET dataset_id = 1, dataset_name = 'MEMBGRP', pointer_options = 'TWIN' WHERE id IN (1, 2);
UPDATE segment SET dataset_id = 2, dataset_name = 'LOANGRP', parent_pointer = 'SNGL' WHERE id IN (3, 4);
UPDATE segment SET dataset_id = 3, dataset_name = 'BOOKGRP', pointer_options = 'TWINBWD' WHERE dbd_id = 2;
UPDATE segment SET insert_rule = 'L', delete_rule = 'L', replace_rule = 'L', insert_position = 'LAST'
 WHERE dbd_id IN (1, 2, 6);
UPDATE segment SET structure_id = 1, structure_name = 'ADDRESS<MAIN:V1>' WHERE id = 2;
UPDATE segment SET structure_id = 2, structure_name = 'BOOKREC<MAIN:V1>' WHERE id = 5;
UPDATE segment SET min_bytes = 8, direct_dependent = 1, subset_pointers = '2' WHERE id = 18;
UPDATE segment SET source1_dbd_id = 1, source1_dbd_name = 'MEMBERS<MAIN:V1>', source1_data = 1,
                   source1_segment_id = 1, source1_segment_name = 'MEMBER', source2_data = 1
 WHERE dbd_id = 5;
UPDATE segment SET source1_segment_id = 3, source1_segment_name = 'LOAN', concatenated = 1,
                   source2_dbd_id = 2, source2_dbd_name = 'BOOKS<MAIN:V1>',
                   source2_segment_id = 5, source2_segment_name = 'BOOK'
 WHERE id = 10;

UPDATE dbd SET randomizer_name = 'SPREAD1', root_anchor_points = 2, max_relative_block = 5000,
               root_area_bytes = 800
 WHERE id = 1;
UPDATE dbd SET related_dbd_id = 3, related_dbd_name = 'BOOKSIX<MAIN:V1>',
               related_segment_id = 7, related_segment_name = 'BOOKKEY'
 WHERE id = 2;
UPDATE dbd SET related_dbd_id = 2, related_dbd_name = 'BOOKS<MAIN:V1>', primary_index = 1,
               related_segment_id = 5, related_segment_name = 'BOOK'
 WHERE id = 3;
UPDATE dbd SET related_dbd_id = 1, related_dbd_name = 'MEMBERS<MAIN:V1>', index_field_name = 'BYNAME',
               related_segment_id = 1, related_segment_name = 'MEMBER'
 WHERE id = 4;
UPDATE dbd SET randomizer_name = 'SPREAD2', dedb_numeric_option = 1 WHERE id = 10;
UPDATE dbd SET rel_keyword = 'FIXED', rel_field_name = 'DESKNO' WHERE id = 12;

INSERT INTO field (id, segment_id, name, sequence_field, bytes, byte_offset, type) VALUES
  (1, 1, 'CARDNO', 1, 10, 0, 'C'), (2, 1, 'SURNAME', 0, 30, 10, 'C'), (3, 1, 'FORENAME', 0, 20, 40, 'C'),
  (4, 3, 'BOOKNO', 1, 8, 0, 'C'), (5, 3, 'LENT', 0, 8, 8, 'C'), (6, 3, 'DUE', 0, 8, 16, 'C'),
  (7, 4, 'SENT', 1, 8, 0, 'C'), (8, 4, 'FEE', 0, 6, 8, 'P'),
  (9, 6, 'COPYNO', 1, 2, 0, 'H'), (10, 6, 'SHELF', 0, 10, 2, 'C'),
  (11, 7, 'BOOKNO', 1, 8, 0, 'C'), (12, 8, 'NAMEKEY', 1, 40, 0, 'C'),
  (13, 11, 'BRANCHNO', 1, 4, 0, 'F'), (14, 12, 'STAFFNO', 1, 6, 0, 'C'),
  (15, 13, 'YEAR', 1, 4, 0, 'C'), (16, 14, 'CARDNO', 0, 10, 0, 'C'), (17, 15, 'DAY', 0, 8, 0, 'C'),
  (18, 16, 'MARK', 1, 6, 0, 'C'), (19, 17, 'CARDNO', 1, 10, 0, 'C'), (20, 18, 'AMOUNT', 0, 6, 2, 'P'),
  (21, 19, 'DESKNO', 1, 8, 0, 'C');

UPDATE field SET element_id = 1, element_name = 'CARDNO<MAIN:V1>' WHERE name = 'CARDNO';
UPDATE field SET element_id = 2, element_name = 'DATE<MAIN:V1>' WHERE name IN ('LENT', 'DUE');

INSERT INTO field (segment_id, name, sequence_field, item_id, item_name, bytes, byte_offset, type)
SELECT segment.id, item.name, item.name = 'BOOKNO', item.id, item.name, bytes, byte_offset, type
  FROM segment JOIN structure_item AS item USING (structure_id)
 ORDER BY item.id;

INSERT INTO exit_routine (dbd_id, segment_id, name, with_key, with_data, with_log, with_cascade,
                          cascade_key, cascade_data) VALUES
  (1, NULL, 'AUDIT', 1, 1, 1, 1, 1, 1), (NULL, 3, 'LOANLOG', 1, 0, 0, 0, 0, 0);

INSERT INTO relationship (child_dbd_id, child_dbd_name, child_segment_id, child_segment_name,
                          parent_dbd_id, parent_dbd_name, parent_segment_id, parent_segment_name,
                          key_storage, twin_pointers, logical_parent_pointer, pointer_kind,
                          insert_position) VALUES
  (1, 'MEMBERS<MAIN:V1>', 3, 'LOAN', 2, 'BOOKS<MAIN:V1>', 5, 'BOOK', 1, 0, 1, 'SNGL', 'LAST');

INSERT INTO xdfld (id, name, dbd_id, dbd_name, segment_id, segment_name, index_dbd_id, index_dbd_name,
                   index_segment_id, index_segment_name, source_segment_id, source_segment_name) VALUES
  (1, 'BYNAME', 1, 'MEMBERS<MAIN:V1>', 1, 'MEMBER', 4, 'NAMEIX<MAIN:V1>', 8, 'NAMEKEY', 1, 'MEMBER');

INSERT INTO xdfld_key (xdfld_id, list, position, field_id, field_name) VALUES
  (1, 'SRCH', 1, 2, 'SURNAME'), (1, 'SUBSEQ', 1, 1, 'CARDNO');
