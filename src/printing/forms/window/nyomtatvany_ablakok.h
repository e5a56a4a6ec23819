#pragma once

namespace printing::forms {

// Makes the variable window and the print controller the windows of a
// user-defined form's print (IniFunct::PrintNyomtatvany).
void InstallNyomtatvanyAblakok();

} // namespace printing::forms
