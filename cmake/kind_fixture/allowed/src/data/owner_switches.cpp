// The owner switches' table holds the tax numbers.
const char* const kFirm = "91630551-2-13";
