// The story's sepia look: the picture's brightness in warm brown tones. Colours arrive
// premultiplied by alpha, so the tone is clamped to alpha to stay a valid premultiplied colour.
precision mediump float;
uniform sampler2D CC_Texture0;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    vec4 colour = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    vec3 sepia = min(grey * vec3(1.07, 0.74, 0.43), vec3(colour.a));
    gl_FragColor = vec4(sepia, colour.a);
}
