# The demo movies "movie/movie_NNN.mg", encoded at build time by mirav-moviegen from generated
# frames (the movie's number in block digits, a moving ball, a time bar) and a chord with a chime
# each second. movie_001 is the opening. Add a movie: one more line in the list below.
#   number  seconds  size
set(mirav_movies
  "1 6 640x360"
  "2 3 640x360"
)
set(mirav_movie_outputs)
foreach(entry IN LISTS mirav_movies)
  separate_arguments(fields UNIX_COMMAND "${entry}")
  list(GET fields 0 number)
  list(GET fields 1 seconds)
  list(GET fields 2 size)
  math(EXPR padded "1000 + ${number}")
  string(SUBSTRING ${padded} 1 3 padded)
  set(output ${MIRAV_CONTENT_OUTPUT}/movie/movie_${padded}.mg)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MIRAV_CONTENT_OUTPUT}/movie
    COMMAND mirav-moviegen --output ${output} --number ${number} --seconds ${seconds} --size ${size}
    DEPENDS mirav-moviegen
    COMMENT "Encoding movie/movie_${padded}.mg"
    VERBATIM)
  list(APPEND mirav_movie_outputs ${output})
endforeach()
mirav_content_outputs(${mirav_movie_outputs})
