/* The FreeType modules of the web build (scripts/web): TrueType fonts, hinted by their own instructions,
   drawn smooth (SDL_ttf's blended text). The other font formats and renderers, the autofitter (which
   hints fonts that bring no instructions, or on request) and the glyph names would only make the page
   bigger. */
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
