"""The game's sprites, drawn as SVG (and the sky columns as PNG) by tools/make_sprites.py."""
