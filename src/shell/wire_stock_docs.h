#pragma once

// The stock-document windows in the shell: the stock-movement document
// browser (and its second copy under another name), the supplier invoice
// register, the recurring documents from contracts, and the selling-price review a saved goods receipt opens.

namespace shell {

class WindowRegistry;
void wireStockDocs(WindowRegistry& reg);

} // namespace shell
