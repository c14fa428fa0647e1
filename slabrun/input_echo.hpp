// slabrun's input echo page: 60 lines, no joint-side table.
#pragma once

// Composes the input echo page of slab IDES (the position's wheel circles and the self-weight)
// and writes it as record IDES of unit 70.
void INFO(int IDES);

// Appends the stored page of slab IDES to the summary listing: three empty lines, then the used
// lines.
void WRINFO(int IDES);
