#include "tests/support/desk.h"

using namespace driver;

namespace {

/// Visits every notebook of the sample.
class Sample : public Desk {
 protected:
  using Visit = std::function<void(const Notebook&)>;

  /// `leave` must close the notebook.
  void walk(const Visit& leave) {
    for (const std::string& name : host().rows("dbds")) {
      SCOPED_TRACE(name);
      const Notebook dbd = openDbd(name);
      if (dbd.has(8004)) {
        for (const std::string& segment : dbd.page(8046).rows(8004)) {
          walkSegment(openSegment(dbd, segment), leave);
        }
      }
      if (dbd.has(8343) && dbd.page(8054).isEnabled(8343)) {
        dbd.page(8054).click(8343);
        leave(xdfldNotebook());
      }
      leave(dbd);
    }
  }

 private:
  static void walkSegment(const Notebook& segment, const Visit& leave) {
    SCOPED_TRACE(segment.title());
    if (segment.has(8002)) {
      for (const std::string& field : segment.rows(8002)) leave(openField(segment, field));
    }
    if (segment.has(8006) && !segment.rows(8006).empty()) {
      segment.page(8068).click(8322);
      leave(xdfldNotebook());
    }
    leave(segment);
  }
};

TEST_F(Sample, OkWithoutEditsChangesNothing) {
  const Texts before = dump();
  walk([](const Notebook& notebook) {
    notebook.ok();
    EXPECT_FALSE(notebook.isOpen());
  });
  EXPECT_EQ(dump(), before);
}

TEST_F(Sample, CancelWithoutEditsAsksNothing) {
  walk([](const Notebook& notebook) {
    notebook.cancel();
    EXPECT_FALSE(notebook.isOpen());
  });
}

}  // namespace
