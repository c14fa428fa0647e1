// Distribution of circular area loads onto the triangle mesh.
#pragma once

void LOADN();
