#include "platform/model/exit_data.h"

#include "platform/model/store.h"

using namespace ryn;

const Layout& RynuiEXITdata::table() {
  using Exit = RynuiEXITdata;
  static const Layout layout(
      "exit_routine", {
                          foreignKey("dbd_id"),
                          foreignKey("segment_id"),
                          operand("name", &Exit::name, &Exit::savedName),
                          operand("with_key", &Exit::key, &Exit::savedKey),
                          operand("with_data", &Exit::data, &Exit::savedData),
                          operand("with_path", &Exit::path, &Exit::savedPath),
                          operand("with_log", &Exit::log, &Exit::savedLog),
                          operand("with_cascade", &Exit::cascade, &Exit::savedCascade),
                          operand("cascade_key", &Exit::cascadeKey, &Exit::savedCascadeKey),
                          operand("cascade_data", &Exit::cascadeData, &Exit::savedCascadeData),
                          operand("cascade_path", &Exit::cascadePath, &Exit::savedCascadePath),
                      });
  return layout;
}

void RynuiEXITdata::prepare(Draft& row) {
  row[holder()->layout().table() + "_id"] = holder()->identity();
}
