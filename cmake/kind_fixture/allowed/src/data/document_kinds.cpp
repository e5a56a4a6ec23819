// The kind table's own file may name kind numbers in any text.
const char* const kOrders = "bizonylat_fajta IN (11, 12)";
