// The system page: the raw settings table, for inspection and editing.
#pragma once

namespace calend {

class TF_CALENDARIO;

void buildSystemPage(TF_CALENDARIO &window);

} // namespace calend
