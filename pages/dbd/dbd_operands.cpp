#include "pages/dbd/dbd_operands.h"

namespace ryn {

DbdOperands::DbdOperands(DbdPage& page, const IString& otherMethodName, int firstRow,
                         int accessMethodSpan)
    : accessMethod(page, 8044, {8082, 35002}),
      otherMethod(page, 8033, otherMethodName),
      vsam(page, 8037, 35119),
      vsamOption(page, 8032, 35075),
      versionString(page, 8056, {8143, 35116}),
      page_(page) {
  DSNoCharactersAllowed::handleEventsFor(accessMethod);
  versionString.setLimit(256);

  page.addWithLabel(accessMethod, 4, firstRow, accessMethodSpan);
  page.addToCell(otherMethod, 2, firstRow + 2);
  page.addToCell(vsam, 4, firstRow + 2);
  page.addToCell(vsamOption, 6, firstRow + 2);
  page.addWithLabel(versionString, 4, firstRow + 4, 5);

  page.display(accessMethod, &RynuiDBDdata::accessMethod);
  page.bind(versionString, &RynuiDBDdata::versionString);
}

void DbdOperands::bindChoices() {
  page_.show(vsamOption, [this](RynuiDBDdata& dbd) {
    vsamOption.select(dbd.vsamOption != 0);
    vsamOption.offer(dbd.vsam != 0);
  });
  page_.store(vsamOption, &RynuiDBDdata::vsamOption);
  page_.bind(vsam, &RynuiDBDdata::vsam);
  page_.show(otherMethod, [this](RynuiDBDdata& dbd) { otherMethod.select(dbd.vsam == 0); });

  for (const DSRadioButton* choice : {&vsam, &otherMethod}) {
    page_.onSelected(*choice, [this] {
      takeFrom(vsam, page_.data().vsam);
      page_.haveTaken(vsam, page_.data());
      page_.refresh(vsamOption);
    });
  }
}

}  // namespace ryn
