#pragma once

class IWindow;
class RynuiDBDdata;
class RynuiFIELDdata;
class RynuiSEGMdata;
class RynuiXDFLDdata;

namespace ryn {

// The one call that runs upward. Each is the `invoke` of the child's notebook; `parent` is the page
// or the list that asks.

void openNotebook(IWindow* parent, RynuiSEGMdata* segment);
void openNotebook(IWindow* parent, RynuiFIELDdata* field);
void openNotebook(IWindow* parent, RynuiXDFLDdata* xdfld, RynuiDBDdata* dbd = nullptr);

}  // namespace ryn
