// Compiles only where the file named by PROBE is visible through the layer's include view.
#if !__has_include(PROBE)
#error "this layer cannot see the probed layer"
#endif
int layer_probe_visible = 1;
