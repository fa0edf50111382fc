<?xml version="1.0"?>
<StyledLayerDescriptor xmlns="http://www.opengis.net/sld"/>
