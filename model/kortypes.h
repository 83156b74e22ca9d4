// The definition store: the model records of every object kind and their arrays.
#pragma once

// Releases every definition array that is allocated; arrays not (yet) loaded are left alone,
// so it may run at any point of the loading and more than once.
void free_definition_arrays();
